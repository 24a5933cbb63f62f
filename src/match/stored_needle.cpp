#include "match/stored_needle.h"

#include "guide/decode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

// A character is rare enough to have its places listed when it stands in at most one place in
// this many of a guide.
constexpr std::uint64_t kRareShare = 256;
// Up to this many stored bytes a pivot is found with memchr, one scan per byte.
constexpr std::size_t kMemchrBytes = 3;
// The candidates of a guide never take more than this many places (eight megabytes).
constexpr std::size_t kMostCandidates = std::size_t{1} << 20;
// The whole-file scans go a chunk at a time, each told to the resident window after it.
constexpr std::size_t kScanChunk = std::size_t{1} << 20;
// How many of the pattern's characters a record must be able to show before it is looked at
// closer.
constexpr std::size_t kPivots = 3;

} // namespace

std::optional<StoredNeedle> StoredNeedle::make(const Matcher& matcher, const CodePageTable& table) {
    const std::u16string& pattern = matcher.pattern();
    if (matcher.options().syntax != PatternSyntax::Fixed || pattern.empty()) return std::nullopt;
    MatchOptions single = matcher.options();
    single.wholeWords = false; // words and whole lines are checked on the decoded line
    single.wholeLines = false;
    std::vector<OemSet> positions;
    std::map<char16_t, ByteSet> known;
    for (const char16_t c : pattern) {
        auto it = known.find(c);
        if (it == known.end()) {
            // Which characters of the code page match this one is what the matcher says.
            const auto compiled = Matcher::compile(std::u16string(1, c), single);
            const auto* one = std::get_if<Matcher>(&compiled);
            if (!one) return std::nullopt;
            // It is looked for in all the characters of the code page at once: a pattern of
            // one character matches one character, whatever comes around it.
            const std::u16string_view shown(table.data(), table.size());
            ByteSet set{};
            for (auto match = one->find(shown); match; match = one->find(shown, match->start + 1)) {
                if (match->end != match->start + 1) return std::nullopt;
                set[match->start] = true;
            }
            it = known.emplace(c, set).first;
        }
        positions.push_back(it->second);
    }
    return fromPositions(std::move(positions));
}

std::optional<StoredNeedle> StoredNeedle::fromPositions(std::vector<OemSet> positions) {
    if (positions.empty()) return std::nullopt;
    StoredNeedle needle;
    needle.m_oem = std::move(positions);
    for (const ByteSet& oem : needle.m_oem) {
        ByteSet stored{};
        for (std::size_t b = 0; b < 256; ++b)
            stored[b ^ kScramble] = oem[b];
        needle.m_stored.push_back(stored);
    }
    // The pivots: the positions with the fewest bytes, the rarest letters among equals, each
    // character once.
    struct Rank {
        std::size_t count;
        int common;
        std::size_t position;
        bool operator<(const Rank& o) const {
            return count != o.count     ? count < o.count
                   : common != o.common ? common < o.common
                                        : position < o.position;
        }
    };
    for (std::size_t i = 0; i < needle.m_stored.size(); ++i) {
        const ByteSet& set = needle.m_stored[i];
        const auto same = [&](const auto& d) { return needle.m_stored[d.first] == set; };
        if (std::any_of(needle.m_distinct.begin(), needle.m_distinct.end(), same)) continue;
        auto& [position, bytes] = needle.m_distinct.emplace_back(i, std::vector<std::uint8_t>());
        for (std::size_t b = 0; b < 256; ++b)
            if (set[b]) bytes.push_back(static_cast<std::uint8_t>(b));
    }
    std::vector<Rank> ranks;
    for (std::size_t i = 0; i < needle.m_oem.size(); ++i) {
        const auto& set = needle.m_oem[i];
        const auto count = static_cast<std::size_t>(std::count(set.begin(), set.end(), true));
        int common = 0;
        for (std::size_t b = 0; b < 256; ++b)
            if (set[b]) common = std::max(common, commonness(static_cast<std::uint8_t>(b)));
        ranks.push_back({count, common, i});
    }
    std::sort(ranks.begin(), ranks.end());
    for (const auto& rank : ranks) {
        if (needle.m_pivots.size() == kPivots) break;
        const ByteSet& set = needle.m_stored[rank.position];
        const bool again =
            std::any_of(needle.m_pivots.begin(), needle.m_pivots.end(),
                        [&](const Pivot& p) { return needle.m_stored[p.position] == set; });
        if (again) continue;
        Pivot pivot{rank.position, {}};
        if (rank.count <= kMemchrBytes)
            for (std::size_t b = 0; b < 256; ++b)
                if (set[b]) pivot.storedBytes.push_back(static_cast<std::uint8_t>(b));
        needle.m_pivots.push_back(std::move(pivot));
    }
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
    // The first pivot's bytes lie from its position to size - m + its position.
    const std::size_t last = size - m;
    const Pivot& first = m_pivots.front();
    if (&sets == &m_stored && !first.storedBytes.empty()) {
        const std::uint8_t* const from = data + first.position;
        const std::size_t span = last + 1;
        for (const std::uint8_t b : first.storedBytes) {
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
    const ByteSet& pivot = sets[first.position];
    for (std::size_t start = 0; start <= last; ++start)
        if (pivot[data[start + first.position]] && matchesAt(start)) return true;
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

// Calls `found` with the character of each ^Cxx escape in `stored` until it returns true; true
// then. Many bytes are tested at a time for a caret followed by C or c.
template <class Found> bool anyCharacterEscape(Bytes stored, Found found) {
    const std::uint8_t* const data = stored.data();
    const std::size_t n = stored.size();
    const auto hexValue = [](std::uint8_t storedDigit) -> int {
        const auto c = static_cast<std::uint8_t>(storedDigit ^ kScramble);
        if (c >= '0' && c <= '9') return c - '0';
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
        return -1;
    };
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
        return high >= 0 && low >= 0 && found(static_cast<std::uint8_t>(high * 16 + low));
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time where the processor has SSE2 (every x86-64 one).
    const __m128i carets = _mm_set1_epi8(static_cast<char>(decode_detail::kStoredCaret));
    const __m128i letters = _mm_set1_epi8(static_cast<char>('c' ^ kScramble));
    const __m128i caseBits = _mm_set1_epi8(0x20);
    for (; i + 17 <= n; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
        const __m128i escapes = _mm_and_si128(
            _mm_cmpeq_epi8(here, carets), _mm_cmpeq_epi8(_mm_or_si128(next, caseBits), letters));
        // Only the positions the mask names are read.
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(escapes)); mask != 0;
             mask &= mask - 1)
            if (characterAt(i + static_cast<std::size_t>(std::countr_zero(mask)))) return true;
    }
#endif
    for (; i + 9 <= n; i += 8) {
        std::uint64_t here = 0;
        std::uint64_t next = 0;
        std::memcpy(&here, data + i, 8);
        std::memcpy(&next, data + i + 1, 8);
        // A byte of `escapes` is zero where a caret is followed by C or c.
        const std::uint64_t escapes = (here ^ kCarets) | ((next | kCaseBits) ^ kLetters);
        if (((escapes - kOnes) & ~escapes & kHighBits) == 0) continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (characterAt(k)) return true;
    }
    for (; i < n; ++i)
        if (characterAt(i)) return true;
    return false;
}

} // namespace

bool StoredNeedle::mayShow(Bytes stored, std::size_t index, const GuideEscapes& guide) const {
    const Pivot& pivot = m_pivots[index];
    const std::uint8_t* const data = stored.data();
    const std::size_t n = stored.size();
    if (pivot.storedBytes.empty()) {
        const ByteSet& set = m_stored[pivot.position];
        for (std::size_t i = 0; i < n; ++i)
            if (set[data[i]]) return true;
    } else {
        for (const std::uint8_t b : pivot.storedBytes)
            if (nextByte(data, 0, n, b) < n) return true;
    }
    return guide.pivotShown[index] && escapesShow(stored, pivot);
}

bool StoredNeedle::showsEveryPivot(Bytes stored, const GuideEscapes& guide) const {
    for (std::size_t i = 0; i < m_pivots.size(); ++i)
        if (!mayShow(stored, i, guide)) return false;
    return true;
}

bool StoredNeedle::escapesShow(Bytes stored, const Pivot& pivot) const {
    const ByteSet& pivotOem = m_oem[pivot.position];
    // Blank runs show blanks.
    if (pivotOem[' '] &&
        nextByte(stored.data(), 0, stored.size(), decode_detail::kStoredBlankRun) < stored.size())
        return true;
    return anyCharacterEscape(stored, [&](std::uint8_t shown) { return pivotOem[shown]; });
}

StoredNeedle::EscapeScan StoredNeedle::scanEscapes(Bytes file, ResidentWindow* window) {
    // The file is read a chunk at a time, so that a window can give back what is behind.
    const std::size_t n = file.size();
    const std::size_t chunkBytes = window ? window->chunkBytes(kScanChunk) : kScanChunk;
    EscapeScan scan;
    for (std::size_t at = 0; at < n; at += chunkBytes) {
        // An escape takes four bytes: one that starts in the chunk is read whole.
        const std::size_t end = std::min(n, at + chunkBytes + 3);
        const Bytes chunk = file.subspan(at, end - at);
        anyCharacterEscape(chunk, [&](std::uint8_t c) {
            scan.shown[c] = true;
            return false;
        });
        scan.blankRuns = scan.blankRuns || nextByte(chunk.data(), 0, chunk.size(),
                                                    decode_detail::kStoredBlankRun) < chunk.size();
        if (window) window->reached(at, end - at);
    }
    return scan;
}

StoredNeedle::GuideEscapes StoredNeedle::escapesOf(Bytes file, const EscapeScan& scan,
                                                   ResidentWindow* window) const {
    const ByteSet& shown = scan.shown;
    const bool blankRuns = scan.blankRuns;
    GuideEscapes escapes;
    for (const Pivot& pivot : m_pivots) {
        const ByteSet& pivotOem = m_oem[pivot.position];
        bool may = blankRuns && pivotOem[' '];
        for (std::size_t b = 0; b < 256 && !may; ++b)
            may = shown[b] && pivotOem[b];
        escapes.pivotShown.push_back(may);
    }
    escapes.candidates = candidatesIn(file, shown, blankRuns, window);
    escapes.file = file;
    return escapes;
}

namespace {

// How often each stored byte comes in a sample of `file`: a few blocks from all over it, so
// that a guide's rarest characters are told at a cost that does not grow with the guide.
std::array<std::uint32_t, 256> sampledCounts(Bytes file, ResidentWindow* window) {
    constexpr std::size_t kBlocks = 32;
    constexpr std::size_t kBlockSize = 64;
    std::array<std::uint32_t, 256> counts{};
    const std::size_t step = std::max(kBlockSize, file.size() / kBlocks);
    for (std::size_t start = 0; start < file.size(); start += step) {
        const std::size_t end = std::min(file.size(), start + kBlockSize);
        for (std::size_t i = start; i < end; ++i)
            ++counts[file[i]];
        if (window) window->reached(start, end - start);
    }
    return counts;
}

} // namespace

std::vector<std::size_t> StoredNeedle::byRarity(Bytes file, ResidentWindow* window) const {
    const auto counts = sampledCounts(file, window);
    std::vector<std::pair<std::uint64_t, int>> ranks;
    for (const auto& [position, bytes] : m_distinct) {
        std::pair<std::uint64_t, int> rank{};
        for (const std::uint8_t b : bytes) {
            rank.first += counts[b];
            rank.second =
                std::max(rank.second, commonness(static_cast<std::uint8_t>(b ^ kScramble)));
        }
        ranks.push_back(rank);
    }
    std::vector<std::size_t> order(m_distinct.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return ranks[x] < ranks[y]; });
    return order;
}

bool StoredNeedle::showsEveryCharacter(Bytes string, const std::vector<std::size_t>& order) const {
    const std::uint8_t* const data = string.data();
    const std::size_t n = string.size();
    const auto holdsByte = [&](std::uint8_t b) { return nextByte(data, 0, n, b) < n; };
    const bool carets = holdsByte(decode_detail::kStoredCaret);
    const bool blankRuns = holdsByte(decode_detail::kStoredBlankRun);
    // The characters of its character escapes, read when first wanted.
    std::array<std::uint8_t, 256> escaped;
    std::size_t escapes = 0;
    bool escapesRead = !carets;
    // The rarest first: a character the string lacks ends the look soonest.
    for (const std::size_t k : order) {
        const auto& [position, bytes] = m_distinct[k];
        const ByteSet& stored = m_stored[position];
        if (bytes.size() <= kMemchrBytes ? std::any_of(bytes.begin(), bytes.end(), holdsByte)
                                         : std::any_of(string.begin(), string.end(),
                                                       [&](std::uint8_t b) { return stored[b]; }))
            continue;
        const ByteSet& oem = m_oem[position];
        if (blankRuns && oem[' ']) continue;
        if (!escapesRead) {
            anyCharacterEscape(string, [&](std::uint8_t c) {
                escaped[escapes] = c;
                return ++escapes == escaped.size();
            });
            escapesRead = true;
        }
        if (escapes == escaped.size()) continue; // too many to tell
        if (std::none_of(escaped.begin(), escaped.begin() + static_cast<std::ptrdiff_t>(escapes),
                         [&](std::uint8_t c) { return oem[c]; }))
            return false;
    }
    return true;
}

std::optional<std::vector<std::size_t>> StoredNeedle::candidatesIn(Bytes file, const ByteSet& shown,
                                                                   bool blankRuns,
                                                                   ResidentWindow* window) const {
    // Every character a match shows at this position comes from one of its stored bytes, in the
    // same string as the whole match.
    const std::vector<std::size_t> order = byRarity(file, window);
    const auto unescaped = std::find_if(order.begin(), order.end(), [&](std::size_t k) {
        const auto& [at, bytes] = m_distinct[k];
        return !(blankRuns && m_oem[at][' ']) && bytes.size() <= kMemchrBytes &&
               std::none_of(bytes.begin(), bytes.end(),
                            [&](std::uint8_t b) { return shown[b ^ kScramble]; });
    });
    if (unescaped == order.end()) return std::nullopt;
    const std::size_t position = m_distinct[*unescaped].first;
    const std::uint8_t* const data = file.data();
    const std::size_t n = file.size();
    const std::size_t m = m_stored.size();
    // A character found all over the guide passes over few records and its places would take
    // memory in proportion to the guide: the records are then looked at one by one. At most a
    // few megabytes of places, however large the guide: a guide mapped in a window must not hold
    // a list the size of the file instead.
    const std::size_t most = std::min(n / 64, kMostCandidates) + 1024;
    // The sample tells such a character before its places are looked for: one that stands in
    // more than one place in 256 of it would leave most records of a few kilobytes a candidate,
    // and its places cost more to find than the records they would pass over.
    const auto counts = sampledCounts(file, window);
    std::uint64_t sampled = 0;
    std::uint64_t sampleSize = 0;
    for (const auto count : counts)
        sampleSize += count;
    for (const std::uint8_t b : m_distinct[*unescaped].second)
        sampled += counts[b];
    if (sampled * kRareShare > sampleSize) return std::nullopt;
    const auto directlyAt = [&](std::size_t start) {
        if (start + m > n) return false;
        for (std::size_t j = 0; j < m; ++j)
            if (!m_stored[j][data[start + j]]) return false;
        return true;
    };
    std::vector<std::size_t> found;
    // The string (as far as the terminators around it) of the last place looked at, and
    // whether a caret or a blank run in it may make it show the pattern.
    std::size_t stringStart = 0;
    std::size_t stringEnd = 0;
    bool stringMayShow = false;
    // Each stored byte's places in a chunk come in order: the runs are merged, not sorted.
    std::vector<std::size_t> runStarts;
    const std::size_t chunkBytes = window ? window->chunkBytes(kScanChunk) : kScanChunk;
    std::vector<std::uint8_t> values;
    for (std::size_t b = 0; b < 256; ++b)
        if (m_stored[position][b]) values.push_back(static_cast<std::uint8_t>(b));
    // A chunk at a time, every stored byte in it, so that the file is read once (and a window
    // reads no chunk in again); the strings around a place are read whole.
    for (std::size_t from = 0; from < n; from += chunkBytes) {
        const std::size_t to = std::min(n, from + chunkBytes);
        const auto chunkStart = static_cast<std::ptrdiff_t>(found.size());
        runStarts.clear();
        for (const std::uint8_t value : values) {
            runStarts.push_back(found.size());
            for (std::size_t at = nextByte(data, from, to, value); at < to;
                 at = nextByte(data, at + 1, to, value)) {
                if (at < stringStart || at >= stringEnd) {
                    const void* end = ::memrchr(data, decode_detail::kStoredEnd, at);
                    stringStart = end ? static_cast<std::size_t>(
                                            static_cast<const std::uint8_t*>(end) - data) +
                                            1
                                      : 0;
                    stringEnd = nextByte(data, at, n, decode_detail::kStoredEnd);
                    const std::size_t length = stringEnd - stringStart;
                    const std::uint8_t* const string = data + stringStart;
                    stringMayShow =
                        (nextByte(string, 0, length, decode_detail::kStoredCaret) < length ||
                         nextByte(string, 0, length, decode_detail::kStoredBlankRun) < length) &&
                        showsEveryCharacter(file.subspan(stringStart, length), order);
                }
                if (stringMayShow || (at >= position && directlyAt(at - position)))
                    found.push_back(at);
                if (found.size() > most) return std::nullopt;
            }
        }
        for (std::size_t run = 1; run < runStarts.size(); ++run) {
            const auto end = run + 1 < runStarts.size()
                                 ? found.begin() + static_cast<std::ptrdiff_t>(runStarts[run + 1])
                                 : found.end();
            std::inplace_merge(found.begin() + chunkStart,
                               found.begin() + static_cast<std::ptrdiff_t>(runStarts[run]), end);
        }
        if (window) window->reached(from, to - from);
    }
    return found;
}

bool StoredNeedle::decodedStringsHold(Bytes region, const GuideEscapes& guide) const {
    const Pivot& first = m_pivots.front();
    if (first.storedBytes.empty() || (guide.pivotShown[0] && escapesShow(region, first)))
        return escapedStringsHold(region, guide);
    // Every character of the first pivot shown comes from one of its stored bytes: only the
    // strings that hold one and an escape or a blank run need decoding.
    const std::uint8_t* const data = region.data();
    const std::size_t n = region.size();
    for (const std::uint8_t b : first.storedBytes) {
        for (std::size_t at = nextByte(data, 0, n, b); at < n;) {
            std::size_t start = at;
            while (start > 0 && data[start - 1] != decode_detail::kStoredEnd)
                --start;
            const std::size_t end = nextByte(data, at, n, decode_detail::kStoredEnd);
            const std::size_t length = end - start;
            const std::uint8_t* const string = data + start;
            const Bytes one = region.subspan(start, length);
            // A match lies in one string: it shows every pivot.
            if ((nextByte(string, 0, length, decode_detail::kStoredCaret) < length ||
                 nextByte(string, 0, length, decode_detail::kStoredBlankRun) < length) &&
                showsEveryPivot(one, guide) && decodedHolds(one))
                return true;
            at = nextByte(data, end + 1, n, b);
        }
    }
    return false;
}

bool StoredNeedle::decodedHolds(Bytes string) const {
    static thread_local std::vector<std::uint8_t> shown;
    shown.resize(decodedLength(string, StringKind::Text));
    const std::uint8_t* shownEnd =
        decodeInto(string, StringKind::Text, IdentityBytes{}, shown.data());
    return holds(shown.data(), static_cast<std::size_t>(shownEnd - shown.data()), m_oem);
}

bool StoredNeedle::mayHold(Bytes stored) const {
    // Without a caret or a blank run every stored byte stands for one character of its own.
    const std::size_t plain = decode_detail::plainRunLengthWide(stored.data(), stored.size());
    if (plain == stored.size()) return plainHolds(stored);
    return decodedHolds(stored);
}

bool StoredNeedle::escapedStringsHold(Bytes region, const GuideEscapes& guide) const {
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
        if (showsEveryPivot(string, guide) && decodedHolds(string)) return true;
        stringStart = stringEnd + 1;
        if (caret < stringStart)
            caret = nextByte(data, stringStart, n, decode_detail::kStoredCaret);
        if (blank < stringStart)
            blank = nextByte(data, stringStart, n, decode_detail::kStoredBlankRun);
    }
    return false;
}

bool StoredNeedle::mayMatch(const RecordLayout& record, const GuideEscapes& guide) const {
    if (record.firstString >= record.body.size()) return false;
    const Bytes region = record.body.subspan(record.firstString);
    const auto from = reinterpret_cast<std::uintptr_t>(region.data());
    const auto fileStart = reinterpret_cast<std::uintptr_t>(guide.file.data());
    if (guide.candidates && from >= fileStart && from - fileStart < guide.file.size()) {
        // A match in the record has the guide's rarest character at a candidate inside it.
        const std::size_t start = from - fileStart;
        const auto& candidates = *guide.candidates;
        const auto next = std::lower_bound(candidates.begin(), candidates.end(), start);
        if (next == candidates.end() || *next - start >= region.size()) return false;
    }
    // Most records cannot show some character of the pattern at all: a few scans say so.
    if (!showsEveryPivot(region, guide)) return false;
    return holds(region.data(), region.size(), m_stored) || decodedStringsHold(region, guide);
}

} // namespace quillo
