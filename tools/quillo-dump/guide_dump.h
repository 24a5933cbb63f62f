// A guide dumped whole: header, menus and every entry reachable from the menus, as JSON, as
// plain text or as one HTML page.
#pragma once

#include "guide/ng_entry.h"
#include "guide/ng_file.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

namespace quillo {

/// Every entry the menus of an open guide lead to, by offset (the order all dumps use), and the
/// reached offsets that hold no record, ascending.
struct GuideEntries {
    std::map<std::int32_t, NgEntry> entries;
    std::vector<std::int32_t> unreadable;
};
GuideEntries readEntries(const NgFile& ng);

/// Writes the open guide `ng` as one JSON object (UTF-8) to `out`.
void dumpGuide(const NgFile& ng, std::ostream& out);

/// Writes every entry of the open guide `ng` as plain UTF-8 text with LF line ends, each after a
/// separator line naming its offset and kind (text_dump.cpp).
void dumpGuideText(const NgFile& ng, std::ostream& out);

/// Writes the open guide `ng` as one self-contained HTML5 page (html_dump.cpp).
void dumpGuideHtml(const NgFile& ng, std::ostream& out);

} // namespace quillo
