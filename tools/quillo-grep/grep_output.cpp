/*
 * Turns selected lines, counts and file names into the bytes that are printed, as text in grep's
 * layout or as JSON objects, one a line. The append functions add to the end of the caller's
 * string, so output can gather there before it is written. For text, PrintedPlace::make() builds
 * the part before an entry's text once, and append() then joins it with each line's number. An
 * empty colour means no colouring, and the reset sequence is then left out with it.
 */
#include "quillo-grep/grep_output.h"

#include "guide/oem.h"
#include "quillo-dump/json_writer.h"

#include <charconv>

namespace quillo {

// Pairs are applied from left to right, so a later one overrides an earlier one for the same part:
// "mt=32:ms=34" leaves matches with 34.
GrepColours GrepColours::terminal(const char* grepColors) {
    GrepColours c{"\x1b[35m", "\x1b[32m", "\x1b[36m", "\x1b[01;31m", "\x1b[m"};
    if (!grepColors) return c;
    // GREP_COLORS holds NAME=SGR pairs separated by colons; names it does not hold keep their
    // defaults, and capabilities without a value (rv, ne) are passed over.
    const std::string_view all = grepColors;
    // The last pair has end at all.size(), so start becomes size + 1 and the loop ends. An empty
    // value goes round once, finds no '=' and changes nothing.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find(':', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view pair = all.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = pair.substr(0, equals);
        const std::string_view sgr = pair.substr(equals + 1);
        // Only digits and semicolons may enter the escape sequence; a pair with anything else
        // keeps the colour set so far. An empty value passes and gives "\x1b[m", which is not an
        // empty colour, so a reset still follows it.
        if (sgr.find_first_not_of("0123456789;") != std::string_view::npos) continue;
        const std::string sequence = "\x1b[" + std::string(sgr) + "m";
        if (name == "mt" || name == "ms")
            c.match = sequence;
        else if (name == "fn")
            c.file = sequence;
        else if (name == "ln")
            c.offset = sequence;
        else if (name == "se")
            c.separator = sequence;
    }
    return c;
}

namespace {

// The longest 64-bit value with its sign takes 20 characters, so 24 are enough and the error code
// of to_chars needs no check.
void appendNumber(std::string& out, std::int64_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

void appendColoured(std::string& out, const std::string& colour, std::string_view text,
                    const GrepColours& colours) {
    out += colour;
    out += text;
    if (!colour.empty()) out += colours.reset;
}

// `mark` arrives with its colour already around it, from make(), and is added as it is.
void appendNumberPart(std::string& out, int number, std::string_view mark,
                      const GrepColours& colours) {
    out += colours.offset;
    appendNumber(out, number);
    if (!colours.offset.empty()) out += colours.reset;
    out += mark;
}

} // namespace

// For file "a.ng", offset 120 and where "G", a selected line without colours gives "a.ng:120:"
// before the number and "G: " after it; append() with number 3 then yields "a.ng:120:3:G: ". The
// texts are copied, so the views in `place` need not outlive the call.
void PrintedPlace::make(const LinePlace& place, const GrepColours& colours) {
    const std::string_view mark = place.role == LineRole::Selected ? ":" : "-";
    m_beforeNumber.clear();
    m_afterNumber.clear();
    m_numberMark.clear();
    if (!place.file.empty()) {
        appendColoured(m_beforeNumber, colours.file, place.file, colours);
        if (place.nullAfterFile)
            m_beforeNumber += '\0';
        else
            appendColoured(m_beforeNumber, colours.separator, mark, colours);
    }
    m_beforeNumber += colours.offset;
    appendNumber(m_beforeNumber, place.offset);
    if (!colours.offset.empty()) m_beforeNumber += colours.reset;
    appendColoured(m_beforeNumber, colours.separator, mark, colours);
    appendColoured(m_numberMark, colours.separator, mark, colours);
    m_afterNumber += place.where;
    appendColoured(m_afterNumber, colours.separator, mark, colours);
    m_afterNumber += ' ';
}

void PrintedPlace::append(std::string& out, int number, const GrepColours& colours) const {
    out += m_beforeNumber;
    if (number > 0) appendNumberPart(out, number, m_numberMark, colours);
    out += m_afterNumber;
}

// The spans count UTF-16 units from the start of `text` and must come in ascending order, none
// reaching past its end.
void appendLineText(std::string& out, std::u16string_view text,
                    const std::vector<MatchSpan>& matches, const GrepColours& colours) {
    if (colours.match.empty() || matches.empty()) {
        appendUtf8(out, text);
        out += '\n';
        return;
    }
    std::size_t done = 0;
    for (const MatchSpan& match : matches) {
        // A span that begins inside text already written is passed over: the subtraction below
        // would wrap, and the text would be printed twice.
        if (match.start < done) continue;
        appendUtf8(out, text.substr(done, match.start - done));
        out += colours.match;
        appendUtf8(out, text.substr(match.start, match.end - match.start));
        out += colours.reset;
        done = match.end;
        // An empty match marks nothing; the next one was looked for a character further on.
        if (match.end == match.start) {
            // At the end of the text there is no character to copy, and a further step would put
            // `done` past the end, where the last substr() throws.
            if (done == text.size()) break;
            appendUtf8(out, text.substr(done, 1));
            ++done;
        }
    }
    appendUtf8(out, text.substr(done));
    out += '\n';
}

// The place is repeated before each match, so a line with two matches gives two output lines, and
// one with only empty matches gives none.
void appendMatches(std::string& out, const PrintedPlace& place, int number,
                   std::u16string_view text, const std::vector<MatchSpan>& matches,
                   const GrepColours& colours) {
    for (const MatchSpan& match : matches) {
        if (match.end == match.start) continue;
        place.append(out, number, colours);
        out += colours.match;
        appendUtf8(out, text.substr(match.start, match.end - match.start));
        if (!colours.match.empty()) out += colours.reset;
        out += '\n';
    }
}

void appendLine(std::string& out, const LinePlace& place, std::u16string_view text,
                const std::vector<MatchSpan>& matches, const GrepColours& colours) {
    PrintedPlace printed;
    printed.make(place, colours);
    printed.append(out, place.number, colours);
    appendLineText(out, text, matches, colours);
}

void appendMatches(std::string& out, const LinePlace& place, std::u16string_view text,
                   const std::vector<MatchSpan>& matches, const GrepColours& colours) {
    PrintedPlace printed;
    printed.make(place, colours);
    appendMatches(out, printed, place.number, text, matches, colours);
}

void appendGroupSeparator(std::string& out, const GrepColours& colours) {
    appendColoured(out, colours.separator, "--", colours);
    out += '\n';
}

void appendJsonString(std::string& out, std::string_view utf8) {
    // Escaped as quillo-dump escapes its strings, straight into the output's end.
    const std::size_t at = out.size();
    out.resize(at + 6 * utf8.size() + 2);
    char* o = out.data() + at;
    *o++ = '"';
    o = writeJsonEscaped(utf8, o);
    *o++ = '"';
    out.resize(static_cast<std::size_t>(o - out.data()));
}

void appendLineJson(std::string& out, std::string_view file, std::int32_t offset,
                    const EntryLine& line, std::string_view where,
                    const std::vector<MatchSpan>& matches) {
    out += "{\"file\":";
    appendJsonString(out, file);
    out += ",\"offset\":";
    appendNumber(out, offset);
    out += line.kind == HitKind::List ? ",\"kind\":\"list\"" : ",\"kind\":\"text\"";
    out += ",\"line\":";
    appendNumber(out, line.number);
    out += ",\"where\":";
    appendJsonString(out, where);
    const std::string text = toUtf8(line.text);
    out += ",\"text\":";
    appendJsonString(out, text);
    const auto pair = [&out](std::size_t start, std::size_t end) {
        out += '[';
        appendNumber(out, static_cast<std::int64_t>(start));
        out += ',';
        appendNumber(out, static_cast<std::int64_t>(end));
        out += ']';
    };
    out += ",\"match\":";
    // Without matches this is null while the two lists below are empty arrays.
    if (matches.empty())
        out += "null";
    else
        pair(matches.front().start, matches.front().end);
    out += ",\"matches\":[";
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (i > 0) out += ',';
        pair(matches[i].start, matches[i].end);
    }
    // The same spans in bytes of the text's UTF-8 form, counted on as the spans go.
    out += "],\"byte_matches\":[";
    std::size_t unit = 0, byte = 0;
    // Converts only the units between the last position and `to`, so ascending spans cost one pass
    // over the line; a position further back starts again from the beginning. In "äb" the span 1
    // to 2 becomes bytes 2 to 3.
    const auto bytesTo = [&](std::size_t to) {
        if (to < unit) unit = byte = 0;
        byte += toUtf8(line.text.substr(unit, to - unit)).size();
        unit = to;
        return byte;
    };
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (i > 0) out += ',';
        // The start is taken in a statement of its own because bytesTo() moves its position on,
        // and C++ leaves the order in which arguments are evaluated open.
        const std::size_t start = bytesTo(matches[i].start);
        pair(start, bytesTo(matches[i].end));
    }
    out += "]}\n";
}

void appendCountJson(std::string& out, std::string_view file, std::uint64_t count) {
    out += "{\"file\":";
    appendJsonString(out, file);
    out += ",\"count\":";
    appendNumber(out, static_cast<std::int64_t>(count));
    out += "}\n";
}

// Serves both -l and -L; the object does not tell which of them was asked for.
void appendFileJson(std::string& out, std::string_view file) {
    out += "{\"file\":";
    appendJsonString(out, file);
    out += "}\n";
}

} // namespace quillo
