#include "ng_entry.h"

#include "decode.h"

#include <algorithm>
#include <array>

namespace quillo {

namespace {

// Decodes the string at `q` of `data` (empty when q lies at or beyond its end).
std::u16string decodeAt(Bytes data, std::size_t q, const CodePageTable& table) {
    if (q >= data.size()) return {};
    const Bytes rest = data.subspan(q);
    // The decoder writes every unit; a zero fill is a plain memset, where a blank fill is a loop.
    std::u16string out(decodedLength(rest, StringKind::Text), u'\0');
    decodeInto(rest, StringKind::Text, table, out.data());
    return out;
}

std::size_t advance(Bytes data, std::size_t q) {
    return q >= data.size() ? q + 1 : q + NGSTRLEN(data.subspan(q));
}

std::size_t nonNegative(int v) { return v > 0 ? static_cast<std::size_t>(v) : 0; }

} // namespace

NgEntry::NgEntry(std::int32_t offset, std::shared_ptr<const GuideHandle> file, bool windows,
                 const CodePageTable* table)
    : nHandle(std::move(file)), lWindows(windows), codePage(table) {
    Read(offset);
}

const NgEntry::Items& NgEntry::items() const {
    static const Items none;
    const auto* list = std::get_if<Items>(&aContainer);
    return list ? *list : none;
}

const std::u16string& NgEntry::text() const {
    static const std::u16string none;
    const auto* t = std::get_if<std::u16string>(&aContainer);
    return t ? *t : none;
}

const CodePageTable& NgEntry::table() const {
    if (!lWindows) return latin1();
    return codePage ? *codePage : cp437();
}

NgEntry& NgEntry::Read(std::int32_t offset) {
    nOffset = offset;
    lShort = false;
    cHeader.clear();
    aContainer = std::u16string();
    aOffset = {};
    aSeeAlso = {};
    aSeeOff = {};
    nTopMenu = nSubMenu = nShort = 0;
    nFrom = nNext = nPrev = kNoEntry;
    if (offset < kFirstRecord || !nHandle) return *this;

    const auto pos = static_cast<std::uint64_t>(offset);
    std::array<std::uint8_t, kRecordHeaderSize> header{};
    if (nHandle->readAt(pos, header) != header.size()) return *this;
    cHeader.assign(header.begin(), header.end());

    const Bytes h(header);
    lShort = NG2WORD(h.subspan(0, 2)) == 0;
    const int bodyLength = NG2WORD(h.subspan(2, 2));
    const int count = NG2WORD(h.subspan(4, 2));
    nShort = NG2WORD(h.subspan(8, 2)) + 1;
    nFrom = NG2DWORD(h.subspan(10, 4));
    nTopMenu = NG2WORD(h.subspan(14, 2)) + 1;
    nSubMenu = NG2WORD(h.subspan(16, 2)) + 1;
    nPrev = NG2DWORD(h.subspan(18, 4));
    nNext = NG2DWORD(h.subspan(22, 4));

    // The body is sized by what the file can still hold, never by the stored length alone.
    const std::uint64_t bodyPos = pos + kRecordHeaderSize;
    const std::uint64_t available = nHandle->size() > bodyPos ? nHandle->size() - bodyPos : 0;
    std::vector<std::uint8_t> body(
        static_cast<std::size_t>(std::min<std::uint64_t>(nonNegative(bodyLength), available)));
    body.resize(nHandle->readAt(bodyPos, body));

    if (lShort)
        readShort(body, count);
    else
        readLong(body, count, NG2WORD(h.subspan(6, 2)));
    return *this;
}

void NgEntry::readShort(Bytes body, int count) {
    // Each item takes a 6-byte slot and at least the terminator of its text, so a count larger
    // than the body can hold is cut to what it holds; texts and offsets stay parallel.
    const std::size_t k = std::min(nonNegative(count), body.size() / 7);
    aOffset.resize(k);
    Items texts(k);
    for (std::size_t i = 0; i < k; ++i) aOffset[i] = NG2DWORD(body.subspan(6 * i + 2, 4));
    std::size_t q = 6 * k;
    const CodePageTable& t = table();
    for (std::size_t i = 0; i < k; ++i) {
        texts[i] = decodeAt(body, q, t);
        q = advance(body, q);
    }
    aContainer = std::move(texts);
}

void NgEntry::readLong(Bytes body, int count, int seeAlsoPos) {
    const std::size_t k = nonNegative(count);
    const CodePageTable& t = table();

    // Measure first so that the text is allocated once; lines that would start beyond the body
    // are not there (only a damaged record has them).
    std::size_t total = 0;
    std::size_t lines = 0;
    for (std::size_t q = 0; lines < k && q < body.size(); ++lines) {
        total += decodedLength(body.subspan(q), StringKind::Text) + 2;
        q = advance(body, q);
    }
    std::u16string text(total, u'\0'); // every unit is written below; see decodeAt
    char16_t* out = text.data();
    std::size_t q = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        out = decodeInto(body.subspan(q), StringKind::Text, t, out);
        *out++ = u'\r';
        *out++ = u'\n';
        q = advance(body, q);
    }
    aContainer = std::move(text);

    if (seeAlsoPos <= 0) return;
    const std::size_t s = static_cast<std::size_t>(seeAlsoPos);
    if (s + 2 > body.size()) return;
    // As with list items: 4 bytes of offset and at least a terminator for every item.
    const Bytes block = body.subspan(s + 2);
    const std::size_t items = std::min(nonNegative(NG2WORD(body.subspan(s, 2))), block.size() / 5);
    if (items == 0) return;
    aSeeOff.resize(items);
    aSeeAlso.resize(items);
    for (std::size_t i = 0; i < items; ++i) aSeeOff[i] = NG2DWORD(block.subspan(4 * i, 4));
    std::size_t p = 4 * items;
    for (std::size_t i = 0; i < items; ++i) {
        aSeeAlso[i] = decodeAt(block, p, t);
        p = advance(block, p);
    }
}

} // namespace quillo
