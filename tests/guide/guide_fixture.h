// Helpers shared by the reader's tests: guides written to temporary files.
#pragma once

#include "guide/ng_file.h"
#include "support/guide_writer.h"
#include "support/temp_dir.h"

#include <string>
#include <vector>

namespace quillo::testing {

/// The guide in `bytes`, opened with its menus.
NgFile openBytes(std::vector<std::uint8_t> bytes);

} // namespace quillo::testing

namespace quillo {
/// Readable failure messages for menus.
void PrintTo(const NgMenu& menu, std::ostream* os);
} // namespace quillo
