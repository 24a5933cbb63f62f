// A guide as plain text: the title and credits, then every entry after a separator line.
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/output_buffer.h"

#include <cstring>
#include <string>

namespace quillo {

namespace {

// Appends a long entry's text with its CR LF line ends as LF.
void appendLines(std::string& out, std::u16string_view text) {
    const std::string::size_type start = out.size();
    appendUtf8(out, text);
    // Each CR before an LF is dropped, the stretches between them moved down whole.
    char* const begin = out.data();
    const std::size_t end = out.size();
    std::size_t w = start;
    std::size_t r = start;
    while (r < end) {
        const void* cr = std::memchr(begin + r, '\r', end - r);
        const std::size_t stop =
            cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - begin) : end;
        if (w != r) std::memmove(begin + w, begin + r, stop - r);
        w += stop - r;
        r = stop;
        if (r == end) break;
        if (r + 1 < end && begin[r + 1] == '\n') {
            ++r; // the CR of a CR LF
            continue;
        }
        begin[w++] = '\r';
        ++r;
    }
    out.resize(w);
}

// Appends `text` and a line end.
void appendLine(std::string& out, std::u16string_view text) {
    appendUtf8(out, text);
    out += '\n';
}

} // namespace

void dumpGuideText(const NgFile& ng, std::ostream& stream) {
    OutputBuffer buffer(stream);
    std::string& out = buffer.text();
    out += "==== guide: ";
    appendUtf8(out, ng.title());
    out += " ====\n";
    for (const auto& credit : ng.credits())
        appendLine(out, credit);
    const ReachedOffsets reached = reachedOffsets(ng);
    for (const auto offset : reached.entries) {
        buffer.flushWhenFull();
        const NgEntry e = ng.entryAt(offset);
        out += "\n==== entry ";
        out += std::to_string(offset);
        out += e.isShort() ? " (list)" : " (text)";
        out += " ====\n";
        if (e.isShort()) {
            for (const auto& item : e.items())
                appendLine(out, item);
            continue;
        }
        appendLines(out, e.text());
        if (e.seeAlso().empty()) continue;
        out += "---- see also ----\n";
        for (const auto& see : e.seeAlso())
            appendLine(out, see);
    }
    if (!reached.unreadable.empty()) {
        out += "\n==== unreadable offsets ====\n";
        for (const auto o : reached.unreadable) {
            out += std::to_string(o);
            out += '\n';
        }
    }
}

} // namespace quillo
