// A guide as plain text: the title and credits, then every entry after a separator line.
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/output_buffer.h"
#include "quillo-dump/text_lines.h"

#include "guide/oem.h"

#include <string>

namespace quillo {

namespace {

// Appends `text` as UTF-8.
void appendText(OutputBuffer& out, std::u16string_view text) {
    out.keepTo(writeUtf8(text, out.room(3 * text.size())));
}

// Appends `text` and a line end.
void appendLine(OutputBuffer& out, std::u16string_view text) {
    appendText(out, text);
    out += '\n';
}

} // namespace

void dumpGuideText(const NgFile& ng, std::ostream& stream) {
    OutputBuffer out(stream);
    out += "==== guide: ";
    appendText(out, ng.title());
    out += " ====\n";
    for (const auto& credit : ng.credits())
        appendLine(out, credit);
    const ReachedOffsets reached = reachedOffsets(ng);
    for (const auto offset : reached.entries) {
        out.flushWhenFull();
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
        appendTextLines(out, e.text());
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
