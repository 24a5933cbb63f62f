// The search of one guide as quillo-grep's options ask for it, printed as it goes.
#pragma once

#include "guide/ng_file.h"
#include "match/guide_search.h"
#include "quillo-grep/grep_arguments.h"
#include "quillo-grep/grep_output.h"

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

namespace quillo {

/// What the search of one guide gave.
struct GuideGrepResult {
    std::uint64_t selected = 0; ///< the lines selected (matching, or not matching with -v)
    std::string limitMessage;   ///< why the search gave up on a line, empty when it did not
    bool stopped = false;       ///< the run was stopped before the guide's end
};

/// Searches guides, one at a time per object, with one run's options. Output is gathered in
/// a buffer that `flush` takes whenever it has grown to a block, and at the guide's end.
class GuideGrep final {
public:
    using Flush = std::function<void(std::string& bytes)>;

    GuideGrep(const GrepArguments& arguments, const Matcher& matcher, const GrepColours& colours);

    /// Searches the open guide `ng`, whose file holds `file`, with `search` (made for the code
    /// page the guide is read in), printed under `name`.
    GuideGrepResult run(const NgFile& ng, Bytes file, const StoredGuideSearch& search,
                        const std::string& name, std::stop_token stop, const Flush& flush);

    /// True when the options let one guide be searched in pieces side by side (runPiece()): no
    /// line's output depends on the lines before it, and the guide's search ends only at a
    /// matching limit.
    bool searchesInPieces() const;
    /// The search of run() over the records [from, to) of `walk` only, printing no count or
    /// name: finishPieces() prints them for all the pieces.
    GuideGrepResult runPiece(const NgFile& ng, Bytes file, const StoredGuideSearch& search,
                             const StoredGuideSearch::Walk& walk, std::size_t from, std::size_t to,
                             const std::string& name, std::stop_token stop, const Flush& flush);
    /// Prints the count or the name of guide `ng`, whose pieces together gave `result`.
    void finishPieces(const NgFile& ng, const GuideGrepResult& result, const std::string& name,
                      const Flush& flush);

private:
    // Starts the output of a guide.
    void begin(const NgFile& ng, const std::string& name, const Flush& flush);
    // The count or the name printed after a guide's lines.
    void printSummary(const GuideGrepResult& result);
    // Looks at one entry; false when the guide's search is over.
    bool entry(const NgEntry& entry);
    // Looks at one line that may match (without context); false when the guide's search is over.
    bool line(const LineRecord& record, const EntryLine& line);
    // Lines around a selected one are printed.
    bool contextWanted() const;
    // The spans of every match of a selected line are printed.
    bool wantMatches() const;
    // The first selected line decides what is printed for the guide.
    bool decides() const;
    // Keeps the message of a matching limit met on a line; false.
    bool gaveUp(std::int32_t offset, int lineNumber);
    // Every match of `text` from its first one, `first`; false when a limit was met.
    bool matchesOf(std::u16string_view text, const MatchSpan& first, std::vector<MatchSpan>& out);
    void printLine(const LineRecord& record, const EntryLine& line, LineRole role,
                   const std::vector<MatchSpan>& matches);
    void printName();
    void flushWhenFull();

    const GrepArguments& m_arguments;
    const Matcher& m_matcher;
    const GrepColours& m_colours;
    // The run of one guide.
    const NgFile* m_ng = nullptr;
    const Flush* m_flush = nullptr;
    const std::string* m_name = nullptr;
    std::string m_out;
    std::string m_where;                   // an entry's place, UTF-8, made when first printed
    std::int32_t m_whereOffset = kNoEntry; // the entry m_where is of
    PrintedPlace m_place;                  // the place of m_whereOffset's lines in m_placeRole
    bool m_placeMade = false;
    LineRole m_placeRole = LineRole::Selected;
    bool m_printedAny = false;
    GuideGrepResult m_result;
    std::vector<EntryLine> m_lines;
    std::vector<MatchSpan> m_matches;
};

} // namespace quillo
