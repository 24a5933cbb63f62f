// A long entry's text for the text dump: its CR LF line ends as LF.
#pragma once

#include "quillo-dump/output_buffer.h"

#include <string_view>

namespace quillo {

/// Appends `text` to `out` as UTF-8 with the CR of each CR LF dropped (a CR alone stays).
void appendTextLines(OutputBuffer& out, std::u16string_view text);

} // namespace quillo
