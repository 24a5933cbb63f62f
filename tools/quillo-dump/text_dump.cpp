// A guide as plain text: the title and credits, then every entry after a separator line.
#include "quillo-dump/dump_entry.h"
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/output_buffer.h"

#include "guide/oem.h"

#include <string>

namespace quillo {

namespace {

// Appends `text` as UTF-8.
void appendText(OutputBuffer& out, std::u16string_view text) {
    // One UTF-16 unit gives at most three bytes of UTF-8 (a surrogate pair gives four for two
    // units), so this room is enough before the text is converted, and keepTo() then keeps only
    // what was written.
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
    // One DumpEntry serves the whole guide: read() replaces its content, so nothing taken from it
    // may be used after the next turn of the loop.
    DumpEntry e(ng, Escaping::Text);
    for (const auto offset : reached.entries) {
        out.flushWhenFull();
        e.read(offset);
        out += "\n==== entry ";
        out += std::to_string(offset);
        out += e.isShort() ? " (list)" : " (text)";
        out += " ====\n";
        if (e.isShort()) {
            // The index only counts: writeItem() is given no position, so the items come out in
            // the entry's own order and each has to be written once.
            for (std::size_t i = 0; i < e.itemCount(); ++i) {
                e.writeItem(out);
                out += '\n';
            }
            continue;
        }
        e.writeText(out);
        // Most of the layout depends on this test: without it an entry with no links would still
        // get the heading.
        if (e.seeAlsoCount() == 0) continue;
        out += "---- see also ----\n";
        for (std::size_t i = 0; i < e.seeAlsoCount(); ++i) {
            e.writeSeeAlso(out);
            out += '\n';
        }
    }
    // Offsets that could not be read are listed at the end, so that a dump with gaps says so; a
    // guide without them gets no such section.
    if (!reached.unreadable.empty()) {
        out += "\n==== unreadable offsets ====\n";
        for (const auto o : reached.unreadable) {
            out += std::to_string(o);
            out += '\n';
        }
    }
}

} // namespace quillo
