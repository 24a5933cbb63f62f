// A guide dumped whole: header, menus and every entry reachable from the menus, as JSON, as
// plain text or as one HTML page. The dumps keep offsets, not entries: each entry is read again
// when it is written and written as soon as it is read, so a dump holds one entry at a time
// however large its output grows.
#pragma once

#include "guide/ng_entry.h"
#include "guide/ng_file.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace quillo {

/// The offsets of every entry the menus of an open guide lead to, ascending (the order all
/// dumps use), and the reached offsets that hold no record, ascending.
struct ReachedOffsets {
    std::vector<std::int32_t> entries;
    std::vector<std::int32_t> unreadable;
    /// True when the entry at `offset` is among `entries`.
    bool reaches(std::int32_t offset) const;
};

/// Walks the open guide `ng` and calls `visit` for every entry reached, each once; without
/// `visit`, no entry is decoded.
ReachedOffsets reachedOffsets(const NgFile& ng,
                              const std::function<void(const NgEntry&)>& visit = {});

/// The code page a guide was read in, and whether it was guessed rather than asked for.
struct CodePageUsed {
    int number = kDefaultCodePage;
    bool guessed = false;
};

/// Writes the open guide `ng`, read in `codePage`, as one JSON object (UTF-8) to `out`.
void dumpGuide(const NgFile& ng, std::ostream& out, CodePageUsed codePage);
/// dumpGuide() of a guide read in 437 as asked.
inline void dumpGuide(const NgFile& ng, std::ostream& out) {
    dumpGuide(ng, out, CodePageUsed{});
}

/// Writes the JSON object of dumpGuide() on one line, ended by a line feed (JSON Lines).
void dumpGuideJsonLine(const NgFile& ng, std::ostream& out, CodePageUsed codePage);

/// Writes every entry of the open guide `ng` as plain UTF-8 text with LF line ends, each after a
/// separator line naming its offset and kind (text_dump.cpp).
void dumpGuideText(const NgFile& ng, std::ostream& out);

/// Writes the open guide `ng` as one self-contained HTML5 page (html_dump.cpp).
void dumpGuideHtml(const NgFile& ng, std::ostream& out);

} // namespace quillo
