// A guide as plain text: the title and credits, then every entry after a separator line.
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/output_buffer.h"
#include "quillo-dump/text_lines.h"

#include "guide/oem.h"

#include <string>

namespace quillo {

namespace {

// Room kept between the pieces written: only growing it clears bytes.
WriteRoom& room() {
    static thread_local WriteRoom r;
    return r;
}

// Appends `text` and a line end.
void appendLine(std::string& out, std::u16string_view text) {
    char* const start = room().atLeast(3 * text.size() + 1);
    char* const end = writeUtf8(text, start);
    *end = '\n';
    appendBytes(out, start, end + 1);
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
