#include "guide/code_page_guess.h"

#include "guide/code_page_stats.h"
#include "guide/guide_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

namespace {

using code_page_detail::LetterPair;

// No entry gives more than this to the sample, so that it holds many entries of a guide.
constexpr std::size_t kBytesPerEntry = 4096;
// Entries without text cost a read too: the walk ends after this many whatever it found.
constexpr int kMostEntriesRead = 1024;

// Scores of one decoded byte in its surroundings, in the units of the pair weights.
constexpr int kUnseenPair = -6;      // a pair none of the code page's languages has
constexpr int kUndefinedByte = -12;  // a byte the code page has no character for
constexpr int kLetterByGraphic = -8; // a letter touching a line or block
constexpr int kGraphicInWord = -16;  // a line or block between two letters
constexpr int kGraphicByWord = -10;  // a line or block beside a letter, or amid words
constexpr int kGraphicInFrame = 8;   // a line or block between lines, blocks or blanks
constexpr int kCaseInWord = -8;      // a capital after a small letter, a small one amid capitals
constexpr int kMixedScripts = -8;    // a Latin letter beside a Cyrillic one
constexpr int kSymbolInWord = -12;   // a sign such as ° or ± between two letters
constexpr int kSymbolApart = 0;      // a sign beside a blank, a digit or a line
// How far another reading must lead 437's to be taken instead.
constexpr long kClearLead = 4;
// How many points between two readings make the better one e times as likely.
constexpr double kTemperature = 6.0;

bool isLetter(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    if (c >= 0xC0 && c <= 0x17F) return c != 0xD7 && c != 0xF7;
    return c >= 0x400 && c <= 0x45F;
}

bool isGraphic(char16_t c) {
    return c >= 0x2500 && c <= 0x25FF;
}

// Small letters for capitals of Latin-1, Latin Extended-A and Cyrillic, as the statistics were
// counted: the Turkish capital dotted I is an i.
char16_t foldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) return u'i';
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isCapital = oddCapitals ? (c & 1) != 0 : (c & 1) == 0;
        return isCapital ? static_cast<char16_t>(c + 1) : c;
    }
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    return c;
}

// A character as the pair statistics see it: a folded letter, or a blank for anything else.
char16_t pairUnit(char16_t c) {
    return isLetter(c) ? foldCase(c) : u' ';
}

struct Candidate {
    int codePage = 0;
    const CodePageTable* table = nullptr;
    std::span<const LetterPair> pairs;
    // For each byte value, how well its occurrences fit their surroundings in this reading.
    std::array<long, 256> scoreOfByte{};
    long fit = 0; // how well all of it fits: the sum of scoreOfByte
    int group = -1;
};

bool pairBefore(const LetterPair& a, const LetterPair& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

int pairWeight(std::span<const LetterPair> pairs, char16_t first, char16_t second) {
    const LetterPair key{first, second, 0};
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), key, pairBefore);
    if (it == pairs.end() || it->first != first || it->second != second) return kUnseenPair;
    return it->weight;
}

std::span<const LetterPair> pairsOf(int codePage) {
    for (const auto& entry : code_page_detail::kCodePagePairs)
        if (entry.codePage == codePage) return entry.pairs;
    return {};
}

// The character byte `k` of `sample` shows through `table`; control codes count as blanks.
char16_t shownAt(const CodePageTable& table, std::string_view sample, std::size_t k) {
    const auto byte = static_cast<unsigned char>(sample[k]);
    return byte < 0x20 ? u' ' : table[byte];
}

// The nearest character other than a blank from `i` on in direction `step` within the line,
// or a blank when there is none.
char16_t nearestShown(const CodePageTable& table, std::string_view sample, std::size_t i,
                      int step) {
    for (std::size_t k = i;;) {
        if (step < 0 && k == 0) return u' ';
        k = step < 0 ? k - 1 : k + 1;
        if (k >= sample.size() || sample[k] == '\n' || sample[k] == '\r') return u' ';
        const char16_t c = shownAt(table, sample, k);
        if (c != u' ') return c;
    }
}

bool isCyrillic(char16_t c) {
    return c >= 0x400 && c <= 0x45F;
}

bool isCapital(char16_t c) {
    return isLetter(c) && foldCase(c) != c;
}

// How well the byte at `i` of `sample` read through `table` fits its surroundings: letters by
// the pairs they make in `pairs` (the code page's languages), lines and blocks by standing
// among others or apart from words.
int byteScore(const CodePageTable& table, std::span<const LetterPair> pairs,
              std::string_view sample, std::size_t i) {
    const char16_t here = shownAt(table, sample, i);
    const char16_t before = i > 0 ? shownAt(table, sample, i - 1) : u' ';
    const char16_t after = i + 1 < sample.size() ? shownAt(table, sample, i + 1) : u' ';
    if (isLetter(here)) {
        // A letter standing alone says little: it is as often a sign of another code page.
        if (!isLetter(before) && !isLetter(after))
            return isGraphic(before) || isGraphic(after) ? kLetterByGraphic : 0;
        int score = pairWeight(pairs, pairUnit(before), foldCase(here)) +
                    pairWeight(pairs, foldCase(here), pairUnit(after));
        if (isGraphic(before) || isGraphic(after)) score += kLetterByGraphic;
        // Capitals after small letters, or a small letter amid capitals, are not how words go.
        if (isCapital(here) && isLetter(before) && !isCapital(before)) score += kCaseInWord;
        if (!isCapital(here) && isCapital(before) && isCapital(after)) score += kCaseInWord;
        if (isLetter(before) && isCyrillic(before) != isCyrillic(here)) score += kMixedScripts;
        if (isLetter(after) && isCyrillic(after) != isCyrillic(here)) score += kMixedScripts;
        return score;
    }
    if (here == 0xFFFD) return kUndefinedByte;
    const bool letterBefore = isLetter(before);
    const bool letterAfter = isLetter(after);
    if (isGraphic(here)) {
        if (letterBefore && letterAfter) return kGraphicInWord;
        if (letterBefore || letterAfter) return kGraphicByWord;
        if (isGraphic(before) || isGraphic(after)) return kGraphicInFrame;
        // Set apart by blanks: amid words when letters are the nearest things on both sides,
        // in a frame or table when none is.
        const int letters = (isLetter(nearestShown(table, sample, i, -1)) ? 1 : 0) +
                            (isLetter(nearestShown(table, sample, i, 1)) ? 1 : 0);
        return letters == 2 ? kGraphicByWord : letters == 1 ? 0 : kGraphicInFrame;
    }
    return letterBefore && letterAfter ? kSymbolInWord : kSymbolApart;
}

// The indices 0 to count - 1 in an order that spreads the first few over the whole range: the
// bits of each index reversed, so that a list of a hundred entries is sampled at its start,
// middle, quarters and so on rather than at its first few.
std::vector<std::size_t> spreadOrder(std::size_t count) {
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < count)
        ++bits;
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        std::size_t reversed = 0;
        for (std::size_t b = 0; b < bits; ++b)
            if (i & (std::size_t{1} << b)) reversed |= std::size_t{1} << (bits - 1 - b);
        if (reversed < count) order.push_back(reversed);
    }
    return order;
}

void appendText(std::string& out, std::u16string_view text, std::size_t limit) {
    // Sized once and written in place: a push_back per unit took a quarter of a folder search.
    const std::u16string_view kept = text.substr(0, limit);
    const std::size_t at = out.size();
    out.resize(at + kept.size() + 1);
    char* to = out.data() + at;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Eight units at a time while none is above 0xFF, narrowed whole.
    for (; kept.size() - i >= 8; i += 8, to += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept.data() + i));
        const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF00)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < kept.size(); ++i)
        *to++ = static_cast<char>(kept[i] <= 0xFF ? kept[i] : u'?');
    *to = '\n';
}

} // namespace

CodePageGuess guessCodePageOfText(std::string_view sample) {
    std::array<bool, 256> used{};
    for (const char ch : sample)
        used[static_cast<unsigned char>(ch)] = true;

    std::vector<Candidate> candidates;
    for (const int n : supportedCodePages())
        candidates.push_back({n, codePageTable(n), pairsOf(n)});

    // Code pages that show every used byte alike form one group.
    int groups = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].group >= 0) continue;
        candidates[i].group = groups;
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            bool alike = candidates[j].group < 0;
            for (unsigned b = 0x80; alike && b < 0x100; ++b)
                alike = !used[b] || (*candidates[i].table)[b] == (*candidates[j].table)[b];
            if (alike) candidates[j].group = groups;
        }
        ++groups;
    }
    if (groups == 1) return {kDefaultCodePage, 1.0};

    for (std::size_t i = 0; i < sample.size(); ++i) {
        const auto byte = static_cast<unsigned char>(sample[i]);
        if (byte < 0x80) continue;
        for (Candidate& c : candidates)
            c.scoreOfByte[byte] += byteScore(*c.table, c.pairs, sample, i);
    }
    for (Candidate& c : candidates)
        for (const long score : c.scoreOfByte)
            c.fit += score;

    // Each group is read as the member whose own languages fit it best.
    std::vector<const Candidate*> reading(static_cast<std::size_t>(groups), nullptr);
    for (const Candidate& c : candidates) {
        const Candidate*& r = reading[static_cast<std::size_t>(c.group)];
        if (!r || c.fit > r->fit) r = &c;
    }
    // Two readings are compared on the bytes they read differently, each scored by its own
    // languages, so that what they share counts for neither. The reading whose worst
    // comparison is best wins.
    const auto lead = [](const Candidate& c, const Candidate& d) {
        long sum = 0;
        for (unsigned b = 0x80; b < 0x100; ++b)
            if ((*c.table)[b] != (*d.table)[b]) sum += c.scoreOfByte[b] - d.scoreOfByte[b];
        return sum;
    };
    const auto worstLead = [&](const Candidate& c) {
        long worst = std::numeric_limits<long>::max();
        for (const Candidate* d : reading)
            if (d != &c) worst = std::min(worst, lead(c, *d));
        return worst;
    };
    const Candidate* best = reading.front();
    long bestLead = worstLead(*best);
    for (const Candidate* c : reading) {
        const long l = worstLead(*c);
        if (l > bestLead) {
            best = c;
            bestLead = l;
        }
    }

    // Guides are read in 437 unless another reading is clearly better: a few signs that
    // happen to be letters elsewhere do not make a guide foreign.
    const Candidate* defaultReading = reading[static_cast<std::size_t>(candidates.front().group)];
    if (best != defaultReading && lead(*best, *defaultReading) < kClearLead) best = defaultReading;

    // Sure in the measure that the other readings fall behind.
    double others = 0;
    for (const Candidate* d : reading)
        if (d != best) others += std::exp(-static_cast<double>(lead(*best, *d)) / kTemperature);
    // 437 shows the guide as every other member of its group does.
    const int codePage =
        best->group == candidates.front().group ? kDefaultCodePage : best->codePage;
    return {codePage, 1.0 / (1.0 + others)};
}

std::string codePageSample(const NgFile& guide) {
    std::string sample;
    appendText(sample, guide.title(), kBytesPerEntry);
    for (const std::u16string& line : guide.credits())
        appendText(sample, line, kBytesPerEntry);
    if (const auto& menus = guide.menus()) {
        for (const NgMenu& menu : *menus) {
            appendText(sample, menu.title, kBytesPerEntry);
            for (const std::u16string& item : menu.items)
                appendText(sample, item, kBytesPerEntry);
            if (sample.size() >= kCodePageSampleBytes) break;
        }
    }

    std::deque<std::int32_t> waiting;
    std::unordered_set<std::int32_t> seen;
    const auto reach = [&](std::int32_t offset) {
        if (offset != kNoEntry && seen.insert(offset).second) waiting.push_back(offset);
    };
    const std::vector<std::int32_t> roots = walkRoots(guide);
    for (const std::size_t i : spreadOrder(roots.size()))
        reach(roots[i]);
    int read = 0;
    NgEntry entry;
    while (!waiting.empty() && sample.size() < kCodePageSampleBytes && read < kMostEntriesRead) {
        const std::int32_t offset = waiting.front();
        waiting.pop_front();
        if (!isRecordOffset(guide, offset)) continue;
        ++read;
        entry = guide.entryAt(offset);
        const std::size_t before = sample.size();
        const auto room = [&] {
            const std::size_t used = sample.size() - before;
            return used < kBytesPerEntry ? kBytesPerEntry - used : 0;
        };
        if (entry.isShort()) {
            for (const auto& item : entry.items())
                appendText(sample, item, room());
        } else {
            appendText(sample, entry.text(), room());
            for (const auto& item : entry.seeAlso())
                appendText(sample, item, room());
        }
        const std::vector<std::int32_t> links = entryLinks(entry);
        for (const std::size_t i : spreadOrder(links.size()))
            reach(links[i]);
    }
    if (sample.size() > kCodePageSampleBytes) sample.resize(kCodePageSampleBytes);
    return sample;
}

CodePageGuess guessCodePageOf(const NgFile& guide) {
    if (guide.error() || &guide.codePage() != &latin1()) return {};
    return guessCodePageOfText(codePageSample(guide));
}

CodePageGuess guessCodePage(const std::string& path) {
    return guessCodePageOf(NgFile::openedByRecords(path, &latin1()));
}

int knownOrGuessedCodePage(const std::string& path, std::optional<int> known) {
    if (known && codePageTable(*known)) return *known;
    return guessCodePage(path).codePage;
}

CodePageGuess guessCodePageOfBytes(std::vector<std::uint8_t> bytes) {
    NgFile guide = NgFile::fromBytes(std::move(bytes), &latin1());
    guide.open();
    return guessCodePageOf(guide);
}

} // namespace quillo
