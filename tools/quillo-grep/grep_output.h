// How quillo-grep prints its hits: grep's lines, or one JSON object a line.
#pragma once

#include "match/guide_search.h"

#include <ostream>
#include <string>

namespace quillo {

/// Colours of the printed parts, as grep's defaults have them; empty texts when not colouring.
struct GrepColours {
    std::string file, offset, separator, match, reset;
    /// grep's default colours.
    static GrepColours terminal();
};

/// Writes `hit` as FILE:OFFSET:WHERE: LINE, every match in the line coloured.
void writeHitLine(std::ostream& out, const Hit& hit, const Matcher& matcher,
                  const GrepColours& colours);

/// Writes `hit` as one JSON object on a line of its own: file, offset, kind, line, where, text,
/// match, in that order.
void writeHitJson(std::ostream& out, const Hit& hit);

} // namespace quillo
