/*
 * Turns a record's raw bytes into a header, the positions of its parts and a list of links,
 * decoding no text. readRecordLayout() checks the offset, cuts the body to the file and hands both
 * to fillRecordLayout(), which calls recordParts() before appendLinks() because the links are read
 * through the parts. Counts of item and see-also slots are clamped on the way, so that a slot read
 * with an index below the count stays inside its block.
 */
#include "guide/record_layout.h"

#include "guide/decode.h"

#include <algorithm>

namespace quillo {

namespace {

std::size_t nonNegative(int v) {
    return v > 0 ? static_cast<std::size_t>(v) : 0;
}

// Each list item takes a 6-byte slot, its offset after the slot's first two bytes.
constexpr std::size_t kItemSlot = 6;
constexpr std::size_t kItemOffsetInSlot = 2;
// Each see-also item takes a 4-byte offset.
constexpr std::size_t kSeeAlsoSlot = 4;

} // namespace

// A stored length of 500 with 120 bytes left gives 120; a negative one gives 0.
std::size_t RecordHeader::bodySize(std::uint64_t left) const {
    return static_cast<std::size_t>(std::min<std::uint64_t>(nonNegative(bodyLength), left));
}

RecordHeader readRecordHeader(Bytes h) {
    const auto word = [h](std::size_t at) {
        return readWord(at < h.size() ? h.subspan(at) : Bytes());
    };
    const auto dword = [h](std::size_t at) {
        return readDword(at < h.size() ? h.subspan(at) : Bytes());
    };
    RecordHeader r;
    r.isShort = word(0) == 0;
    r.bodyLength = word(2);
    r.count = word(4);
    r.seeAlsoPos = word(6);
    // Stored from 0, so a stored -1 becomes 0, the value for none; menu and menuItem work alike.
    r.parentLine = word(8) + 1;
    r.parent = dword(10);
    r.menu = word(14) + 1;
    r.menuItem = word(16) + 1;
    r.previous = dword(18);
    r.next = dword(22);
    return r;
}

std::int32_t RecordParts::itemOffset(std::size_t i) const {
    return readDword(body.subspan(kItemSlot * i + kItemOffsetInSlot, 4));
}

std::int32_t RecordParts::seeAlsoOffset(std::size_t i) const {
    return readDword(seeAlso.subspan(kSeeAlsoSlot * i, 4));
}

void RecordParts::appendLinks(const RecordHeader& header, std::vector<std::int32_t>& links) const {
    const auto add = [&](std::int32_t o) {
        if (o != kNoEntry) links.push_back(o);
    };
    links.reserve(links.size() + (isShort ? count : seeAlsoCount) + 2);
    if (isShort) {
        for (std::size_t i = 0; i < count; ++i)
            add(itemOffset(i));
    } else {
        for (std::size_t i = 0; i < seeAlsoCount; ++i)
            add(seeAlsoOffset(i));
    }
    add(header.previous);
    add(header.next);
}

RecordParts recordParts(const RecordHeader& header, Bytes body) {
    RecordParts p;
    p.isShort = header.isShort;
    p.body = body;
    if (header.isShort) {
        // A count larger than the body can hold is cut to what it holds, so that texts and
        // offsets stay parallel.
        p.count = std::min(nonNegative(header.count), body.size() / (kItemSlot + 1));
        // A 20-byte body that claims 5 items keeps 20 / 7 = 2, and its texts start at byte 12.
        p.firstString = kItemSlot * p.count;
        return p;
    }
    p.count = nonNegative(header.count);
    // Tested before the cast, which would turn a negative position into a huge one.
    if (header.seeAlsoPos <= 0) return p;
    const auto s = static_cast<std::size_t>(header.seeAlsoPos);
    if (s + 2 > body.size()) return p;
    const Bytes block = body.subspan(s + 2);
    // The block starts after the 2-byte count: if it has 23 bytes, at most 23 / 5 = 4 items are
    // kept.
    const std::size_t items =
        std::min(nonNegative(readWord(body.subspan(s, 2))), block.size() / (kSeeAlsoSlot + 1));
    if (items == 0) return p;
    p.seeAlso = block;
    p.seeAlsoCount = items;
    return p;
}

bool readRecordLayout(Bytes file, std::int32_t offset, RecordLayout& r) {
    if (!holdsRecordHeader(file.size(), offset)) return false;
    const auto pos = static_cast<std::size_t>(offset);
    const RecordHeader h = readRecordHeader(file.subspan(pos, kRecordHeaderSize));
    // Cannot wrap, as holdsRecordHeader() has made sure that a whole header fits from pos on.
    const std::size_t left = file.size() - pos - kRecordHeaderSize;
    fillRecordLayout(h, file.subspan(pos + kRecordHeaderSize, h.bodySize(left)), r);
    return true;
}

void fillRecordLayout(const RecordHeader& h, Bytes body, RecordLayout& r) {
    // Assigns the base part alone, so that r.links keeps its capacity for the next record.
    static_cast<RecordParts&>(r) = recordParts(h, body);
    r.parent = h.parent;
    r.previous = h.previous;
    r.next = h.next;
    r.menu = h.menu;
    r.menuItem = h.menuItem;
    r.links.clear();
    r.appendLinks(h, r.links);
}

} // namespace quillo
