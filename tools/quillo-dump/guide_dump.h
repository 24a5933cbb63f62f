// A guide as JSON: header, menus and every entry reachable from the menus.
#pragma once

#include "ng_file.h"

#include <ostream>

namespace quillo {

/// Writes the open guide `ng` as one JSON object (UTF-8) to `out`.
void dumpGuide(const NgFile& ng, std::ostream& out);

} // namespace quillo
