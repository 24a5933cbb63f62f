// How quillo-grep prints what it selects: grep's lines, or one JSON object a line.
#pragma once

#include "match/guide_search.h"
#include "match/matcher.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// Colours of the printed parts, as grep's defaults have them; empty texts when not colouring.
struct GrepColours {
    std::string file, offset, separator, match, reset;
    /// grep's default colours, changed by what `grepColors` (GREP_COLORS' value, or null) sets
    /// of mt (or ms), fn, ln and se.
    static GrepColours terminal(const char* grepColors = nullptr);
};

/// What one printed line is: a selected line, or a line of context around one.
enum class LineRole { Selected, Context };

/// The parts of an entry's line that are printed before its text, shared by all its lines.
struct LinePlace {
    std::string_view file; ///< the guide's name as printed; empty: no name printed
    bool nullAfterFile = false;
    std::int32_t offset = 0;
    std::string_view where; ///< "guide » menu » item", UTF-8
    int number = 0;         ///< the line's number; 0: not printed
    LineRole role = LineRole::Selected;
};

/// The FILE:OFFSET:[NUMBER:]WHERE: of appendLine(), made once for the lines of an entry that
/// share it: of their places only the numbers differ.
class PrintedPlace final {
public:
    /// Makes the place of `place`, its number aside.
    void make(const LinePlace& place, const GrepColours& colours);
    /// Appends the place with the line number `number` (0: none).
    void append(std::string& out, int number, const GrepColours& colours) const;

private:
    std::string m_beforeNumber; // FILE:OFFSET:
    std::string m_afterNumber;  // WHERE:
    std::string m_numberMark;   // the separator after a number
};

/// Appends TEXT and a line feed to `out` after a place, each of `matches` coloured.
void appendLineText(std::string& out, std::u16string_view text,
                    const std::vector<MatchSpan>& matches, const GrepColours& colours);

/// Appends `place` with line number `number`, MATCH and a line feed for each match that is not
/// empty.
void appendMatches(std::string& out, const PrintedPlace& place, int number,
                   std::u16string_view text, const std::vector<MatchSpan>& matches,
                   const GrepColours& colours);

/// Appends FILE:OFFSET:[NUMBER:]WHERE: TEXT and a line feed to `out` ('-' instead of ':' for a
/// line of context), each of `matches` coloured.
void appendLine(std::string& out, const LinePlace& place, std::u16string_view text,
                const std::vector<MatchSpan>& matches, const GrepColours& colours);

/// Appends FILE:OFFSET:[NUMBER:]WHERE: MATCH and a line feed for each match that is not empty.
void appendMatches(std::string& out, const LinePlace& place, std::u16string_view text,
                   const std::vector<MatchSpan>& matches, const GrepColours& colours);

/// Appends grep's line between groups of lines that do not follow each other: "--".
void appendGroupSeparator(std::string& out, const GrepColours& colours);

/// Appends one JSON object on a line of its own: file, offset, kind, line, where, text, match
/// (the first match, or null), matches (every match, in characters) and byte_matches (the same
/// in bytes of the UTF-8 text), in that order.
void appendLineJson(std::string& out, std::string_view file, std::int32_t offset,
                    const EntryLine& line, std::string_view where,
                    const std::vector<MatchSpan>& matches);

/// Appends {"file":FILE,"count":COUNT} on a line of its own.
void appendCountJson(std::string& out, std::string_view file, std::uint64_t count);

/// Appends {"file":FILE} on a line of its own.
void appendFileJson(std::string& out, std::string_view file);

/// Appends `text` as a JSON string, quotes included.
void appendJsonString(std::string& out, std::string_view utf8);

} // namespace quillo
