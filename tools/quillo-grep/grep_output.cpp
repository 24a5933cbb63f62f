#include "quillo-grep/grep_output.h"

#include "guide/oem.h"
#include "quillo-dump/json_writer.h"

#include <string_view>

namespace quillo {

GrepColours GrepColours::terminal() {
    return {"\x1b[35m", "\x1b[32m", "\x1b[36m", "\x1b[01;31m", "\x1b[m"};
}

namespace {

// A JSON string: the bytes of `utf8`, or the UTF-8 of `text`, escaped as quillo-dump escapes them.
void writeJsonString(std::ostream& out, std::string_view utf8) {
    std::string escaped(6 * utf8.size() + 2, '"');
    char* end = writeJsonEscaped(utf8, escaped.data() + 1);
    *end++ = '"';
    out.write(escaped.data(), end - escaped.data());
}

void writeJsonString(std::ostream& out, std::u16string_view text) {
    std::string escaped(6 * text.size() + 18, '"');
    char* end = writeJsonEscaped(text, escaped.data() + 1);
    *end++ = '"';
    out.write(escaped.data(), end - escaped.data());
}

} // namespace

void writeHitLine(std::ostream& out, const Hit& hit, const Matcher& matcher,
                  const GrepColours& colours) {
    const std::string colon = colours.separator + ":" + colours.reset;
    out << colours.file << hit.file << colours.reset << colon << colours.offset << hit.offset
        << colours.reset << colon << toUtf8(hit.where) << colon << ' ';
    if (colours.match.empty()) {
        out << toUtf8(hit.text) << '\n';
        return;
    }
    const std::u16string_view text = hit.text;
    std::size_t done = 0;
    for (auto match = std::optional(hit.match); match; match = matcher.find(text, done)) {
        out << toUtf8(text.substr(done, match->start - done)) << colours.match
            << toUtf8(text.substr(match->start, match->end - match->start)) << colours.reset;
        done = match->end;
        // An empty match marks nothing; the next one is looked for a character further on.
        if (match->end == match->start) {
            if (done == text.size()) break;
            out << toUtf8(text.substr(done, 1));
            ++done;
        }
    }
    out << toUtf8(text.substr(done)) << '\n';
}

void writeHitJson(std::ostream& out, const Hit& hit) {
    out << "{\"file\":";
    writeJsonString(out, hit.file);
    out << ",\"offset\":" << hit.offset << ",\"kind\":\""
        << (hit.kind == HitKind::List ? "list" : "text") << "\",\"line\":" << hit.line
        << ",\"where\":";
    writeJsonString(out, hit.where);
    out << ",\"text\":";
    writeJsonString(out, hit.text);
    out << ",\"match\":[" << hit.match.start << ',' << hit.match.end << "]}\n";
}

} // namespace quillo
