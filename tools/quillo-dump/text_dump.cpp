// A guide as plain text: the title and credits, then every entry after a separator line.
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/output_buffer.h"

#include <string>

namespace quillo {

namespace {

// Appends a long entry's text with its CR LF line ends as LF.
void appendLines(std::string& out, std::u16string_view text) {
    const std::string::size_type start = out.size();
    appendUtf8(out, text);
    std::string::size_type w = start;
    for (std::string::size_type r = start; r < out.size(); ++r) {
        if (out[r] == '\r' && r + 1 < out.size() && out[r + 1] == '\n') continue;
        out[w++] = out[r];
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
