// Feeds arbitrary bytes to the guide reader: the header, the menus and every entry the menus
// lead to, directly or through links, with all their texts decoded and converted, their style
// runs checked, each decoded both ways plain runs can be and the walk by links alone compared;
// and the input as one string, decoded plain and formatted.

#include "guide/formatted_string.h"
#include "guide/guide_walk.h"
#include "guide/ng_entry.h"
#include "guide/ng_file.h"
#include "guide/oem.h"
#include "guide/plain_run.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Folds every character into a value the optimiser cannot drop.
struct Toucher {
    std::size_t sum = 0;

    void text(std::u16string_view s) {
        for (const char16_t c : s)
            sum += c;
        sum += quillo::toUtf8(s).size();
    }

    void entry(const quillo::NgEntry& e) {
        text(e.text());
        for (const auto& item : e.items())
            text(item);
        for (const auto& see : e.seeAlso())
            text(see);
        // Offsets and texts of list items and see-also items stay parallel.
        if (e.isShort() && e.items().size() != e.itemOffsets().size()) __builtin_trap();
        if (e.seeAlso().size() != e.seeAlsoOffsets().size()) __builtin_trap();
        // Style runs keep their rules and lie inside the texts they format.
        if (!quillo::wellFormed(e.textStyles(), e.text().size())) __builtin_trap();
        if (!e.itemStyles().empty() && e.itemStyles().size() != e.items().size()) __builtin_trap();
        for (std::size_t i = 0; i < e.itemStyles().size(); ++i)
            if (!quillo::wellFormed(e.itemStyles()[i], e.items()[i].size())) __builtin_trap();
        sum += e.textStyles().size();
        sum += static_cast<std::size_t>(e.next()) + static_cast<std::size_t>(e.previous());
    }
};

// The input as one string: its formatted decoding gives exactly the plain text.
void formatted(quillo::Bytes stored) {
    for (const auto kind : {quillo::StringKind::Text, quillo::StringKind::Menu}) {
        const auto f = quillo::decodeFormatted(stored, kind, quillo::latin1());
        const auto plain =
            quillo::oemToUnicode(quillo::decodeString(stored, kind), quillo::latin1());
        if (f.text != plain) __builtin_trap();
        if (!quillo::wellFormed(f.runs, f.text.size())) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formatted(quillo::Bytes(data, size));
    // The byte count picks the conversion, so both tables get their share of inputs.
    const quillo::CodePageTable* table = (size & 1) == 0 ? &quillo::cp437() : &quillo::latin1();
    auto ng = quillo::NgFile::fromBytes(std::vector<std::uint8_t>(data, data + size), table);
    if (ng.isOpen()) __builtin_trap(); // a probe closes its file
    if (ng.error()) return 0;

    Toucher touch;
    touch.text(ng.title());
    for (const auto& line : ng.credits())
        touch.text(line);

    // Bytes that probed as a guide open as one.
    if (!ng.open()) __builtin_trap();
    if (const auto& menus = ng.menus()) {
        for (const auto& menu : *menus) {
            touch.text(menu.title);
            for (const auto& item : menu.items)
                touch.text(item);
        }
    }

    std::vector<std::int32_t> visited;
    const auto unreadable = quillo::walkGuide(ng, [&](const quillo::NgEntry& e) {
        touch.entry(e);
        visited.push_back(e.offset());
        // Both decoding paths give the same entry.
        const auto path = quillo::plainRunPath();
        const auto other = path == quillo::PlainRunPath::Sse2 ? quillo::PlainRunPath::Portable
                                                              : quillo::PlainRunPath::Sse2;
        if (quillo::setPlainRunPath(other)) {
            const quillo::NgEntry again = ng.entryAt(e.offset());
            quillo::setPlainRunPath(path);
            if (again.text() != e.text() || again.items() != e.items() ||
                again.seeAlso() != e.seeAlso() || again.textStyles() != e.textStyles() ||
                again.itemStyles() != e.itemStyles())
                __builtin_trap();
        }
        // The styles found from the escapes alone are those of the decoded runs, in order.
        std::vector<quillo::TextStyle> decoded;
        for (const auto& run : e.textStyles())
            decoded.push_back(run.style);
        for (const auto& runs : e.itemStyles())
            for (const auto& run : runs)
                decoded.push_back(run.style);
        std::size_t scanned = 0;
        ng.forEachStyleAt(e.offset(), [&](const quillo::TextStyle& style) {
            if (scanned >= decoded.size() || !(decoded[scanned] == style)) __builtin_trap();
            ++scanned;
        });
        if (scanned != decoded.size()) __builtin_trap();
    });
    // The walk by links alone reaches the same offsets in the same order.
    const auto walked = quillo::walkGuideOffsets(ng);
    if (walked.entries != visited || walked.unreadable != unreadable) __builtin_trap();
    for (std::size_t i = 0; i < unreadable.size(); ++i) {
        if (quillo::isRecordOffset(ng, unreadable[i])) __builtin_trap();
        if (i > 0 && unreadable[i - 1] >= unreadable[i]) __builtin_trap();
    }

    // Every menu item, and the numbers just outside the menus.
    const int menuCount = ng.menus() ? static_cast<int>(ng.menus()->size()) : 0;
    for (int m = 0; m <= menuCount + 1; ++m) {
        const int items =
            m >= 1 && m <= menuCount
                ? static_cast<int>((*ng.menus())[static_cast<std::size_t>(m - 1)].items.size())
                : 0;
        for (int j = 0; j <= items + 1; ++j)
            touch.entry(ng.menuItemEntry(m, j));
    }

    // Entries read after closing come out empty.
    ng.close();
    const auto closed = ng.entryAt(quillo::kFirstRecord);
    if (closed.isRecord() || !closed.text().empty()) __builtin_trap();

    volatile std::size_t sink = touch.sum;
    (void)sink;
    return 0;
}
