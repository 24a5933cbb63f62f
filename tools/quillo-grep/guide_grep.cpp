/*
 * Searches one guide for the patterns and hands what is to be printed to a flush callback in
 * blocks. run() takes a whole guide; runPiece() takes a part of one and leaves the summary to
 * finishPieces(). The search calls back into line() for single lines or entry() for whole decoded
 * entries, and either returns false to end the walk. Both count the selected lines in m_result and
 * print through printLine() into m_out. This state belongs to one guide or piece at a time, so
 * begin() has to reset it before each.
 */
#include "quillo-grep/guide_grep.h"

#include "guide/oem.h"

namespace quillo {

namespace {

// The size from which output is flushed, not a limit: a line is added whole before the size is
// looked at.
constexpr std::size_t kBlock = 1 << 16;

} // namespace

GuideGrep::GuideGrep(const GrepArguments& arguments, const Matcher& matcher,
                     const GrepColours& colours)
    : m_arguments(arguments), m_matcher(matcher), m_colours(colours) {}

// Keeps the addresses of `ng`, `name` and `flush`, so they must live until the search returns.
// Resetting m_whereOffset makes the first printed line build its place anew, even when its offset
// equals one in the guide before.
void GuideGrep::begin(const NgFile& ng, const std::string& name, const Flush& flush) {
    m_ng = &ng;
    m_flush = &flush;
    m_name = &name;
    m_out.clear();
    m_whereOffset = kNoEntry;
    m_printedAny = false;
    m_result = {};
}

GuideGrepResult GuideGrep::run(const NgFile& ng, Bytes file, const StoredGuideSearch& search,
                               const std::string& name, std::stop_token stop, const Flush& flush) {
    begin(ng, name, flush);
    // With -m 0 no entry is read, but the summary still follows: -c prints 0 and -L prints the
    // name.
    if (!m_arguments.maxCount || *m_arguments.maxCount > 0) {
        const auto visit = [&](const NgEntry& e) { return entry(e); };
        const auto visitLine = [&](const LineRecord& r, const EntryLine& l) { return line(r, l); };
        // Lines that do not match lie in every entry: none may be passed over. Context needs the
        // lines around a match: its entry is decoded whole.
        bool complete = false;
        if (m_arguments.invert)
            complete = search.walkEntries(ng, file, stop, visit);
        else if (contextWanted())
            complete = search.searchEntries(ng, file, stop, visit);
        else
            complete = search.searchLines(ng, file, stop, visit, visitLine);
        m_result.stopped = !complete;
    }
    printSummary(m_result);
    if (!m_out.empty()) flush(m_out);
    m_flush = nullptr;
    m_ng = nullptr;
    return m_result;
}

// begin() resets the count and m_printedAny for each piece, so a piece knows nothing of the
// others. That rules out -m, which needs one running count, and context, whose separators depend
// on what was printed before. Outputs that the first selected line decides are left to run() as
// well.
bool GuideGrep::searchesInPieces() const {
    const GrepArguments& a = m_arguments;
    return (a.output == GrepOutput::Lines || a.output == GrepOutput::Counts) && !a.maxCount &&
           !contextWanted();
}

// Prints no summary, since its count covers this piece alone.
GuideGrepResult GuideGrep::runPiece(const NgFile& ng, Bytes file, const StoredGuideSearch& search,
                                    const StoredGuideSearch::Walk& walk, std::size_t from,
                                    std::size_t to, const std::string& name, std::stop_token stop,
                                    const Flush& flush) {
    begin(ng, name, flush);
    const auto visit = [&](const NgEntry& e) { return entry(e); };
    const auto visitLine = [&](const LineRecord& r, const EntryLine& l) { return line(r, l); };
    m_result.stopped = !search.searchPiece(ng, file, walk, from, to, stop, visit, visitLine);
    if (!m_out.empty()) flush(m_out);
    m_flush = nullptr;
    m_ng = nullptr;
    return m_result;
}

void GuideGrep::finishPieces(const NgFile& ng, const GuideGrepResult& result,
                             const std::string& name, const Flush& flush) {
    begin(ng, name, flush);
    // Stored after begin(), which clears m_result.
    m_result = result;
    printSummary(result);
    if (!m_out.empty()) flush(m_out);
    m_flush = nullptr;
    m_ng = nullptr;
}

void GuideGrep::printSummary(const GuideGrepResult& result) {
    const std::string& name = *m_name;
    const bool json = m_arguments.json;
    // A guide whose search gave up has no count and no name to print: neither is known.
    const GrepOutput output = result.limitMessage.empty() ? m_arguments.output : GrepOutput::Quiet;
    switch (output) {
    case GrepOutput::Lines:
    case GrepOutput::Quiet:
        break;
    case GrepOutput::Counts:
        if (json) {
            appendCountJson(m_out, name, result.selected);
        } else {
            printName();
            // With -Z printName() has already put a NUL after the name, and it stands in place of
            // the colon.
            if (m_arguments.withFileName && !m_arguments.nullAfterName) m_out += ':';
            m_out += std::to_string(result.selected);
            m_out += '\n';
        }
        break;
    case GrepOutput::FilesWithHits:
    case GrepOutput::FilesWithoutHits:
        // With -l a count of 3 compares true with true and the name is printed; with -L a count of
        // 0 compares false with false and it is printed too.
        if ((result.selected > 0) == (m_arguments.output == GrepOutput::FilesWithHits)) {
            if (json) {
                appendFileJson(m_out, name);
            } else {
                // Added directly and not through printName(), so -h does not suppress the name
                // here: it is the whole output.
                m_out += name;
                m_out += m_arguments.nullAfterName ? '\0' : '\n';
            }
        }
        break;
    }
}

// JSON and -o print no context, so with them the search need not decode whole entries for it.
bool GuideGrep::contextWanted() const {
    const GrepArguments& a = m_arguments;
    return a.output == GrepOutput::Lines && !a.json && !a.onlyMatching &&
           (a.after > 0 || a.before > 0);
}

// Finding every span costs further matching on each selected line, so it is done only when JSON,
// -o or a match colour uses the spans. Lines selected by -v have none.
bool GuideGrep::wantMatches() const {
    const GrepArguments& a = m_arguments;
    return a.output == GrepOutput::Lines && !a.invert &&
           (a.json || a.onlyMatching || !m_colours.match.empty());
}

void GuideGrep::printName() {
    if (!m_arguments.withFileName) return;
    m_out += *m_name;
    if (m_arguments.nullAfterName) m_out += '\0';
}

// Starts from the match the caller has already found and resumes at its end: "a" in "banana" gives
// 1-2, 3-4 and 5-6. On false a matching limit was met and `out` holds only part of the spans, so
// the callers print nothing of that line.
bool GuideGrep::matchesOf(std::u16string_view text, const MatchSpan& first,
                          std::vector<MatchSpan>& out) {
    out.clear();
    std::optional<MatchSpan> match = first;
    while (match) {
        out.push_back(*match);
        std::size_t done = match->end;
        // After an empty match the next one is looked for a character further on.
        if (match->end == match->start) {
            // Stepping on is what ends the loop, as a search from the same place could find the
            // same empty match again. At the end of the text there is nowhere left to step.
            if (done == text.size()) break;
            ++done;
        }
        const LineMatch next = m_matcher.findChecked(text, done);
        if (next.limitReached()) return false;
        match.reset();
        if (next.found()) match = next.span;
    }
    return true;
}

// Always returns false, so that a callback can return its result and end the walk. The message is
// kept for the caller to print, and while it is set printSummary() stays silent; lines already in
// m_out still go out.
bool GuideGrep::gaveUp(std::int32_t offset, int lineNumber) {
    m_result.limitMessage = "quillo-grep: " + *m_name + ": the pattern met a matching " +
                            "limit (backtracking, depth or memory) in the entry at " +
                            std::to_string(offset) + ", line " + std::to_string(lineNumber) + "\n";
    return false;
}

bool GuideGrep::decides() const {
    const GrepOutput output = m_arguments.output;
    return output == GrepOutput::Quiet || output == GrepOutput::FilesWithHits ||
           output == GrepOutput::FilesWithoutHits;
}

// Takes every match as a selection without looking at -v; run() sends inverted searches through
// entry() instead.
bool GuideGrep::line(const LineRecord& record, const EntryLine& line) {
    const LineMatch match = m_matcher.findChecked(line.text);
    if (match.limitReached()) return gaveUp(record.offset, line.number);
    if (!match.found()) return true;
    ++m_result.selected;
    if (decides()) return false; // the first selected line decides
    if (m_arguments.output == GrepOutput::Lines) {
        if (wantMatches()) {
            if (!matchesOf(line.text, match.span, m_matches))
                return gaveUp(record.offset, line.number);
        } else {
            // Otherwise the spans of an earlier line would be printed with this one.
            m_matches.clear();
        }
        printLine(record, line, LineRole::Selected, m_matches);
        flushWhenFull();
    }
    // With -m 2 the first selected line returns true and the second false, which ends the walk.
    return !m_arguments.maxCount || m_result.selected < *m_arguments.maxCount;
}

// Gathers all the lines before testing any, so that context before a match can be reached by
// index. The context counters start afresh in each entry, so context does not cross from one entry
// into the next.
bool GuideGrep::entry(const NgEntry& entry) {
    const GrepArguments& a = m_arguments;
    const LineRecord record{entry.offset(), entry.menu(), entry.menuItem()};
    m_lines.clear();
    forEachLine(entry, [&](const EntryLine& line) {
        m_lines.push_back(line);
        return true;
    });
    const bool printLines = a.output == GrepOutput::Lines;
    const bool matches = wantMatches();
    const bool context = contextWanted();
    // With context: the last line printed (index + 1), and how many lines after a selected one
    // are still to come.
    std::size_t printedTo = 0;
    int afterLeft = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const EntryLine& line = m_lines[i];
        const LineMatch match = m_matcher.findChecked(line.text);
        if (match.limitReached()) return gaveUp(record.offset, line.number);
        // With -v a line without a match is selected (false != true), and one with a match is not.
        const bool selected = match.found() != a.invert;
        if (!selected) {
            if (context && afterLeft > 0) {
                printLine(record, line, LineRole::Context, {});
                printedTo = i + 1;
                --afterLeft;
            }
            continue;
        }
        ++m_result.selected;
        if (decides()) return false; // the first selected line decides
        if (printLines) {
            if (matches) {
                if (!matchesOf(line.text, match.span, m_matches))
                    return gaveUp(record.offset, line.number);
            } else {
                m_matches.clear();
            }
            if (context) {
                // Context before starts no earlier than the first line not yet printed: with -B 2,
                // i = 5 and printedTo = 4 only line index 4 is added. When i is less than `before`
                // the unsigned subtraction would wrap, so it is not made.
                const std::size_t from =
                    i >= static_cast<std::size_t>(a.before)
                        ? std::max(printedTo, i - static_cast<std::size_t>(a.before))
                        : printedTo;
                // A separator is due when lines were skipped, or when this is the entry's first
                // output and an earlier entry printed something. With -A 1 -B 1 and selected
                // indexes 2 and 7, printedTo is 4 and `from` is 6, so "--" goes between; with 2
                // and 5 both are 4 and it does not.
                if (m_printedAny && (from > printedTo || printedTo == 0))
                    appendGroupSeparator(m_out, m_colours);
                for (std::size_t k = from; k < i; ++k)
                    printLine(record, m_lines[k], LineRole::Context, {});
                afterLeft = a.after;
            }
            printLine(record, line, LineRole::Selected, m_matches);
            printedTo = i + 1;
            flushWhenFull();
        }
        if (a.maxCount && m_result.selected >= *a.maxCount) {
            // grep goes on printing the context after the last selected line.
            for (std::size_t k = i + 1; context && afterLeft > 0 && k < m_lines.size(); ++k) {
                // These lines are not tested any more: one that would match also goes out as
                // context and is not counted.
                printLine(record, m_lines[k], LineRole::Context, {});
                --afterLeft;
            }
            return false;
        }
    }
    return true;
}

void GuideGrep::printLine(const LineRecord& record, const EntryLine& line, LineRole role,
                          const std::vector<MatchSpan>& matches) {
    m_printedAny = true;
    const GrepArguments& a = m_arguments;
    // A walk reaches each record once: its offset tells whose place m_where holds.
    if (m_whereOffset != record.offset) {
        m_where = toUtf8(hitWhere(*m_ng, record.menu, record.menuItem));
        m_whereOffset = record.offset;
        // The place still holds the offset and where of the record before, so it must be made
        // again.
        m_placeMade = false;
    }
    if (a.json) {
        appendLineJson(m_out, *m_name, record.offset, line, m_where, matches);
        return;
    }
    // The role counts as well as the record, because the place has ':' or '-' built into it. The
    // line number is not part of it and is added for each line.
    if (!m_placeMade || m_placeRole != role) {
        LinePlace place;
        if (a.withFileName) place.file = *m_name;
        place.nullAfterFile = a.nullAfterName;
        place.offset = record.offset;
        place.where = m_where;
        place.role = role;
        m_place.make(place, m_colours);
        m_placeMade = true;
        m_placeRole = role;
    }
    const int number = a.lineNumbers ? line.number : 0;
    // With -o and -v together there are no spans, so nothing is printed although the line is
    // counted.
    if (a.onlyMatching) {
        appendMatches(m_out, m_place, number, line.text, matches, m_colours);
    } else {
        m_place.append(m_out, number, m_colours);
        appendLineText(m_out, line.text, matches, m_colours);
    }
}

// Does not clear m_out itself: the callback has to empty it, as GrepJobs::print() does, or the
// same bytes would be handed over again. It is called after a selected line is complete, so a
// block ends at a line's end.
void GuideGrep::flushWhenFull() {
    if (m_out.size() >= kBlock) (*m_flush)(m_out);
}

} // namespace quillo
