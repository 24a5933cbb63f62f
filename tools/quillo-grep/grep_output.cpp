/*
 * Formats one hit at a time onto a stream, converting the guide's UTF-16 text to UTF-8 as it is
 * written. writeHitLine() puts colour codes around the parts and uses the matcher again to find
 * the later matches of the line, as a hit carries only one. writeHitJson() needs no matcher and
 * passes its texts through writeJsonString() for escaping.
 */
#include "quillo-grep/grep_output.h"

#include "guide/oem.h"

#include <string_view>

namespace quillo {

// The values stand in the order of the struct's fields, which are all strings, so a swapped pair
// would compile and only show as wrong colours.
GrepColours GrepColours::terminal() {
    return {"\x1b[35m", "\x1b[32m", "\x1b[36m", "\x1b[01;31m", "\x1b[m"};
}

namespace {

void writeJsonString(std::ostream& out, std::string_view utf8) {
    constexpr std::string_view kHex = "0123456789abcdef";
    out << '"';
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (u < 0x20) {
            out << "\\u00" << kHex[u >> 4] << kHex[u & 0xF];
        } else {
            out << c;
        }
    }
    out << '"';
}

} // namespace

void writeHitLine(std::ostream& out, const Hit& hit, const Matcher& matcher,
                  const GrepColours& colours) {
    const std::string colon = colours.separator + ":" + colours.reset;
    out << colours.file << hit.file << colours.reset << colon << colours.offset << hit.offset
        << colours.reset << colon << toUtf8(hit.where) << colon << ' ';
    // An empty match colour stands for no colouring at all, and the search for further matches is
    // then saved.
    if (colours.match.empty()) {
        out << toUtf8(hit.text) << '\n';
        return;
    }
    const std::u16string_view text = hit.text;
    std::size_t done = 0;
    // Starts from the match the hit already holds and asks the matcher only for those after it.
    // Everything before done has been written, so each turn adds the plain text up to the match
    // and then the match.
    for (auto match = std::optional(hit.match); match; match = matcher.find(text, done)) {
        out << toUtf8(text.substr(done, match->start - done)) << colours.match
            << toUtf8(text.substr(match->start, match->end - match->start)) << colours.reset;
        done = match->end;
        // An empty match marks nothing; the next one is looked for a character further on.
        if (match->end == match->start) {
            // At the end of the text there is no character left to step over, and going on would
            // move done past the end.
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
    writeJsonString(out, toUtf8(hit.where));
    out << ",\"text\":";
    writeJsonString(out, toUtf8(hit.text));
    // The two positions count UTF-16 units of the line, not bytes of the UTF-8 text printed beside
    // them: after one "é" a match starts at 1, though two bytes precede it.
    out << ",\"match\":[" << hit.match.start << ',' << hit.match.end << "]}\n";
}

} // namespace quillo
