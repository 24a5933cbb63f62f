#include "match/stored_needle.h"

#include "guide/decode.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace quillo {

namespace {

// How often a character comes in guides, roughly: the rarer, the better a pivot. Letters as
// in English text; other characters (lines of dashes, boxes, punctuation, digits) count as
// common as the commonest letters, blanks as more.
int commonness(std::uint8_t oem) {
    constexpr std::string_view kRarestFirst = "zqxjkvbpygfwmucldrhsnioate";
    if (oem == ' ') return 100;
    const auto lower = static_cast<char>(oem >= 'A' && oem <= 'Z' ? oem + 32 : oem);
    const auto at = kRarestFirst.find(lower);
    return at == std::string_view::npos ? static_cast<int>(kRarestFirst.size())
                                        : static_cast<int>(at);
}

// Up to this many stored bytes a pivot is found with memchr, one scan per byte.
constexpr std::size_t kMemchrBytes = 3;

} // namespace

std::optional<StoredNeedle> StoredNeedle::make(const Matcher& matcher, const CodePageTable& table) {
    const std::u16string& pattern = matcher.pattern();
    if (matcher.options().syntax != PatternSyntax::Fixed || pattern.empty()) return std::nullopt;
    MatchOptions single = matcher.options();
    single.wholeWords = false; // words are checked on the decoded line
    StoredNeedle needle;
    std::map<char16_t, ByteSet> known;
    for (const char16_t c : pattern) {
        auto it = known.find(c);
        if (it == known.end()) {
            // Which characters of the code page match this one is what the matcher says.
            const auto compiled = Matcher::compile(std::u16string(1, c), single);
            const auto* one = std::get_if<Matcher>(&compiled);
            if (!one) return std::nullopt;
            ByteSet set{};
            for (std::size_t b = 0; b < 256; ++b) {
                const char16_t shown[] = {table[b]};
                set[b] = one->find(std::u16string_view(shown, 1)).has_value();
            }
            it = known.emplace(c, set).first;
        }
        needle.m_oem.push_back(it->second);
        ByteSet stored{};
        for (std::size_t b = 0; b < 256; ++b)
            stored[b ^ kScramble] = it->second[b];
        needle.m_stored.push_back(stored);
    }
    // The pivot: the position with the fewest bytes, the rarest letter among equals.
    std::size_t best = 0;
    std::size_t bestCount = 257;
    int bestCommonness = 0;
    for (std::size_t i = 0; i < needle.m_oem.size(); ++i) {
        const auto& set = needle.m_oem[i];
        const auto count = static_cast<std::size_t>(std::count(set.begin(), set.end(), true));
        int common = 0;
        for (std::size_t b = 0; b < 256; ++b)
            if (set[b]) common = std::max(common, commonness(static_cast<std::uint8_t>(b)));
        if (count < bestCount || (count == bestCount && common < bestCommonness)) {
            best = i;
            bestCount = count;
            bestCommonness = common;
        }
    }
    needle.m_pivot = best;
    if (bestCount <= kMemchrBytes)
        for (std::size_t b = 0; b < 256; ++b)
            if (needle.m_stored[best][b])
                needle.m_pivotStored.push_back(static_cast<std::uint8_t>(b));
    return needle;
}

bool StoredNeedle::holds(const std::uint8_t* data, std::size_t size,
                         const std::vector<ByteSet>& sets) const {
    const std::size_t m = sets.size();
    if (size < m) return false;
    const auto matchesAt = [&](std::size_t start) {
        for (std::size_t j = 0; j < m; ++j)
            if (!sets[j][data[start + j]]) return false;
        return true;
    };
    // Pivot positions run from m_pivot to size - m + m_pivot.
    const std::size_t last = size - m;
    if (&sets == &m_stored && !m_pivotStored.empty()) {
        const std::uint8_t* const from = data + m_pivot;
        const std::size_t span = last + 1;
        for (const std::uint8_t b : m_pivotStored) {
            std::size_t at = 0;
            while (at < span) {
                const auto* hit =
                    static_cast<const std::uint8_t*>(std::memchr(from + at, b, span - at));
                if (!hit) break;
                const auto start = static_cast<std::size_t>(hit - from);
                if (matchesAt(start)) return true;
                at = start + 1;
            }
        }
        return false;
    }
    const ByteSet& pivot = sets[m_pivot];
    for (std::size_t start = 0; start <= last; ++start)
        if (pivot[data[start + m_pivot]] && matchesAt(start)) return true;
    return false;
}

namespace {

// The first `value` in [from, n) of `data`, or n.
std::size_t nextByte(const std::uint8_t* data, std::size_t from, std::size_t n,
                     std::uint8_t value) {
    if (from >= n) return n;
    const void* hit = std::memchr(data + from, value, n - from);
    return hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data) : n;
}

} // namespace

bool StoredNeedle::pivotMayShow(Bytes stored) const {
    const std::uint8_t* const data = stored.data();
    const std::size_t n = stored.size();
    const ByteSet& pivotOem = m_oem[m_pivot];
    if (m_pivotStored.empty()) {
        const ByteSet& pivot = m_stored[m_pivot];
        for (std::size_t i = 0; i < n; ++i)
            if (pivot[data[i]]) return true;
    } else {
        for (const std::uint8_t b : m_pivotStored)
            if (nextByte(data, 0, n, b) < n) return true;
    }
    // Blank runs show blanks.
    if (pivotOem[' '] && nextByte(data, 0, n, decode_detail::kStoredBlankRun) < n) return true;
    // ^Cxx shows the character xx: each one found is read.
    const auto hexValue = [](std::uint8_t storedDigit) -> int {
        const auto c = static_cast<std::uint8_t>(storedDigit ^ kScramble);
        if (c >= '0' && c <= '9') return c - '0';
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
        return -1;
    };
    // Eight bytes at a time: a byte of `escapes` is zero where a caret is followed by C or c.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kCarets = kOnes * decode_detail::kStoredCaret;
    constexpr std::uint64_t kLetters = kOnes * ('c' ^ kScramble); // | 0x20 makes C as stored c
    constexpr std::uint64_t kCaseBits = kOnes * 0x20;
    constexpr std::uint64_t kHighBits = kOnes * 0x80;
    const auto characterAt = [&](std::size_t i) {
        if (i + 3 >= n || data[i] != decode_detail::kStoredCaret ||
            (data[i + 1] | 0x20) != ('c' ^ kScramble))
            return false;
        const int high = hexValue(data[i + 2]);
        const int low = hexValue(data[i + 3]);
        return high >= 0 && low >= 0 && pivotOem[static_cast<std::size_t>(high * 16 + low)];
    };
    std::size_t i = 0;
    for (; i + 9 <= n; i += 8) {
        std::uint64_t here = 0;
        std::uint64_t next = 0;
        std::memcpy(&here, data + i, 8);
        std::memcpy(&next, data + i + 1, 8);
        const std::uint64_t escapes = (here ^ kCarets) | ((next | kCaseBits) ^ kLetters);
        if (((escapes - kOnes) & ~escapes & kHighBits) == 0) continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (characterAt(k)) return true;
    }
    for (; i < n; ++i)
        if (characterAt(i)) return true;
    return false;
}

bool StoredNeedle::decodedStringsHold(Bytes region) const {
    static const auto identity = [] {
        std::array<std::uint8_t, 256> t{};
        for (std::size_t b = 0; b < 256; ++b)
            t[b] = static_cast<std::uint8_t>(b);
        return t;
    }();
    static thread_local std::vector<std::uint8_t> shown;
    const std::uint8_t* const data = region.data();
    const std::size_t n = region.size();
    std::size_t caret = nextByte(data, 0, n, decode_detail::kStoredCaret);
    std::size_t blank = nextByte(data, 0, n, decode_detail::kStoredBlankRun);
    std::size_t stringStart = 0;
    while (std::min(caret, blank) < n) {
        // The string the next caret or blank run lies in.
        const std::size_t at = std::min(caret, blank);
        for (std::size_t q = at; q > stringStart; --q)
            if (data[q - 1] == decode_detail::kStoredEnd) {
                stringStart = q;
                break;
            }
        const std::size_t stringEnd = nextByte(data, at, n, decode_detail::kStoredEnd);
        const Bytes string = region.subspan(stringStart, stringEnd - stringStart);
        if (pivotMayShow(string)) {
            shown.resize(decodedLength(string, StringKind::Text));
            const std::uint8_t* shownEnd =
                decodeInto(string, StringKind::Text, identity, shown.data());
            if (holds(shown.data(), static_cast<std::size_t>(shownEnd - shown.data()), m_oem))
                return true;
        }
        stringStart = stringEnd + 1;
        if (caret < stringStart)
            caret = nextByte(data, stringStart, n, decode_detail::kStoredCaret);
        if (blank < stringStart)
            blank = nextByte(data, stringStart, n, decode_detail::kStoredBlankRun);
    }
    return false;
}

bool StoredNeedle::mayMatch(const RecordLayout& record) const {
    if (record.firstString >= record.body.size()) return false;
    const Bytes region = record.body.subspan(record.firstString);
    // Most records show no character of the pivot at all: a few scans of their bytes say so.
    if (!pivotMayShow(region)) return false;
    return holds(region.data(), region.size(), m_stored) || decodedStringsHold(region);
}

} // namespace quillo
