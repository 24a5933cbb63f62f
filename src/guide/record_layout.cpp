/*
 * Finds where a record's parts lie in the stored bytes by reading its fixed-size header and
 * cutting the stored lengths and counts that index the body to what is there. The offsets it leads
 * to are gathered along the way: those of the items or see-also entries first, then previous and
 * next; the parent is not among them.
 */
#include "guide/record_layout.h"

#include "guide/decode.h"
#include "guide/ng_entry.h"

#include <algorithm>

namespace quillo {

namespace {

std::size_t nonNegative(int v) {
    return v > 0 ? static_cast<std::size_t>(v) : 0;
}

} // namespace

bool readRecordLayout(Bytes file, std::int32_t offset, RecordLayout& r) {
    if (offset < kFirstRecord) return false;
    const auto pos = static_cast<std::size_t>(offset);
    // The first test keeps the subtraction from wrapping. Both come before any write to r, so a
    // refusal leaves it untouched.
    if (pos > file.size() || file.size() - pos < kRecordHeaderSize) return false;
    const Bytes h = file.subspan(pos, kRecordHeaderSize);
    r.links.clear();
    r.firstString = 0;
    r.seeAlso = {};
    r.seeAlsoCount = 0;
    r.isShort = readWord(h.subspan(0, 2)) == 0;
    const int bodyLength = readWord(h.subspan(2, 2));
    const int count = readWord(h.subspan(4, 2));
    const int seeAlsoPos = readWord(h.subspan(6, 2));
    r.parent = readDword(h.subspan(10, 4));
    r.previous = readDword(h.subspan(18, 4));
    r.next = readDword(h.subspan(22, 4));
    r.menu = readWord(h.subspan(14, 2)) + 1;
    r.menuItem = readWord(h.subspan(16, 2)) + 1;
    // The same bounds as NgEntry: the stored length, cut to the file; counts cut to what the
    // body can hold.
    const std::size_t left = file.size() - pos - kRecordHeaderSize;
    r.body = file.subspan(pos + kRecordHeaderSize, std::min(nonNegative(bodyLength), left));
    const auto add = [&](std::int32_t o) {
        if (o != kNoEntry) r.links.push_back(o);
    };
    if (r.isShort) {
        // An item takes a six-byte slot and at least one byte of text, hence the 7: a 20-byte body
        // claiming 5 items yields 2, with strings from byte 12.
        const std::size_t k = std::min(nonNegative(count), r.body.size() / 7);
        r.firstString = 6 * k;
        r.count = k;
        for (std::size_t i = 0; i < k; ++i)
            add(readDword(r.body.subspan(6 * i + 2, 4)));
    } else {
        r.count = nonNegative(count);
        // Position 0 means no block; the added 2 keeps the count word inside the body.
        if (seeAlsoPos > 0 && static_cast<std::size_t>(seeAlsoPos) + 2 <= r.body.size()) {
            const auto s = static_cast<std::size_t>(seeAlsoPos);
            const Bytes block = r.body.subspan(s + 2);
            const std::size_t items =
                std::min(nonNegative(readWord(r.body.subspan(s, 2))), block.size() / 5);
            if (items > 0) {
                r.seeAlso = block;
                r.seeAlsoCount = items;
            }
            for (std::size_t i = 0; i < items; ++i)
                add(readDword(block.subspan(4 * i, 4)));
        }
    }
    add(r.previous);
    add(r.next);
    return true;
}

} // namespace quillo
