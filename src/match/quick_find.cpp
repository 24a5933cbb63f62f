#include "match/quick_find.h"

#include "guide/decode.h"
#include "guide/guide_walk.h"
#include "guide/ng_file.h"
#include "guide/record_layout.h"
#include "match/entry_location.h"
#include "match/matcher.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

namespace {

constexpr std::size_t kCharacters = 0x10000;

// The matcher of one character, without regard to case; nothing for a character it cannot take
// alone (half of a surrogate pair).
std::optional<Matcher> caselessMatcherOf(char16_t c) {
    auto compiled = Matcher::compile(std::u16string(1, c), MatchOptions{});
    if (auto* matcher = std::get_if<Matcher>(&compiled)) return std::move(*matcher);
    return std::nullopt;
}

bool matchesOne(const Matcher& matcher, char16_t c) {
    return matcher.find(std::u16string_view(&c, 1)).has_value();
}

// Where `needle` (m > 0 bytes) first lies in the n bytes at `hay`, or n. With SSE2, sixteen
// places are tried at once by their first, second and last bytes, and only those that have all
// three are compared whole: most texts are passed over at a few instructions per sixteen
// bytes, with none of the setup that memmem makes for every call.
std::size_t findBytes(const std::uint8_t* hay, std::size_t n, const std::uint8_t* needle,
                      std::size_t m) {
    if (m > n) return n;
    if (m == 1) {
        const void* hit = std::memchr(hay, needle[0], n);
        return hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - hay) : n;
    }
    const std::size_t last = n - m; // the last place the needle may start
    std::size_t i = 0;
#if defined(__SSE2__)
    const auto load = [](const std::uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    const __m128i first = _mm_set1_epi8(static_cast<char>(needle[0]));
    const __m128i second = _mm_set1_epi8(static_cast<char>(needle[1]));
    const __m128i final = _mm_set1_epi8(static_cast<char>(needle[m - 1]));
    for (; i + 16 <= last + 1; i += 16) {
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(load(hay + i), first),
                                           _mm_cmpeq_epi8(load(hay + i + 1), second));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(both, _mm_cmpeq_epi8(load(hay + i + m - 1), final))));
        while (mask != 0) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
            if (m <= 3 || std::memcmp(hay + at + 2, needle + 2, m - 3) == 0) return at;
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= last; ++i)
        if (hay[i] == needle[0] && std::memcmp(hay + i + 1, needle + 1, m - 1) == 0) return i;
    return n;
}

// The first four of the n bytes at `text`, the first in the lowest byte, 0 for those past n.
std::uint32_t headOf(const std::uint8_t* text, std::size_t n) {
    std::uint32_t head = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 4); ++i)
        head |= std::uint32_t{text[i]} << (8 * i);
    return head;
}

// The marked characters of a fuzzy match: those of `needle` (m > 0 classes) in the n classes of
// `text` that the ranking would value most, read as it reads matches: fewest runs of
// consecutive characters first, then most runs that start a word, then the leftmost. Empty
// when the text does not hold them in order. A text too long to weigh every placing in gets each
// character where it first comes.
std::vector<std::size_t> bestFuzzyPositions(const std::uint8_t* text, std::size_t n,
                                            const std::uint8_t* needle, std::size_t m,
                                            const std::array<bool, 256>& isWord) {
    constexpr std::size_t kMostWeighed = std::size_t{1} << 20;
    if (m * n > kMostWeighed) {
        std::vector<std::size_t> first;
        for (std::size_t p = 0; p < n && first.size() < m; ++p)
            if (text[p] == needle[first.size()]) first.push_back(p);
        if (first.size() < m) first.clear();
        return first;
    }
    // Every run but the first costs more than all the word starts together could give.
    const auto runValue = static_cast<std::int64_t>(m + 1);
    const auto startsWord = [&](std::size_t p) -> std::int64_t {
        return isWord[text[p]] && (p == 0 || !isWord[text[p - 1]]) ? 1 : 0;
    };
    constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min() / 2;
    // after[j * n + p]: the most the characters after the j-th can add, the j-th at p.
    std::vector<std::int64_t> after(m * n, kNone);
    for (std::size_t p = 0; p < n; ++p)
        if (text[p] == needle[m - 1]) after[(m - 1) * n + p] = 0;
    // From the end: the best placing of the next character that starts a run, at q >= p + 2.
    std::vector<std::int64_t> newRun(n + 2, kNone);
    for (std::size_t j = m - 1; j-- > 0;) {
        const std::int64_t* next = &after[(j + 1) * n];
        std::fill(newRun.begin(), newRun.end(), kNone);
        for (std::size_t q = n; q-- > 0;) {
            const std::int64_t here = next[q] == kNone ? kNone : startsWord(q) + next[q];
            newRun[q] = std::max(newRun[q + 1], here);
        }
        for (std::size_t p = 0; p < n; ++p) {
            if (text[p] != needle[j]) continue;
            std::int64_t best = p + 2 <= n ? newRun[p + 2] : kNone;
            if (p + 1 < n && next[p + 1] != kNone) best = std::max(best, runValue + next[p + 1]);
            after[j * n + p] = best;
        }
    }
    std::vector<std::size_t> positions;
    std::int64_t goal = kNone;
    std::size_t at = n;
    for (std::size_t p = 0; p < n; ++p)
        if (after[p] != kNone && startsWord(p) + after[p] > goal) {
            goal = startsWord(p) + after[p];
            at = p;
        }
    if (at == n) return positions;
    positions.push_back(at);
    for (std::size_t j = 1; j < m; ++j) {
        const std::int64_t wanted = after[(j - 1) * n + at];
        const std::int64_t* here = &after[j * n];
        std::size_t q = at + 1;
        for (; q < n; ++q) {
            if (here[q] == kNone) continue;
            const std::int64_t gain = q == at + 1 ? runValue : startsWord(q);
            if (gain + here[q] == wanted) break;
        }
        at = q;
        positions.push_back(at);
    }
    return positions;
}

// A candidate result: ordered by rank, then length, then library order.
struct Candidate {
    QuickFindRank rank;
    std::uint32_t length;
    std::uint32_t item;
    std::uint32_t at; // where its first matched character lies in the folded texts
    bool operator<(const Candidate& o) const {
        return std::tie(rank, length, item) < std::tie(o.rank, o.length, o.item);
    }
};

// The best `limit` candidates offered, kept in a heap whose top is the worst of them.
class BestCandidates final {
public:
    explicit BestCandidates(std::size_t limit) : m_limit(limit) { m_heap.reserve(limit); }

    void offer(const Candidate& c) {
        if (m_heap.size() < m_limit) {
            m_heap.push_back(c);
            std::push_heap(m_heap.begin(), m_heap.end());
        } else if (c < m_heap.front()) {
            std::pop_heap(m_heap.begin(), m_heap.end());
            m_heap.back() = c;
            std::push_heap(m_heap.begin(), m_heap.end());
        }
    }
    bool full() const { return m_heap.size() == m_limit; }
    // The worst candidate held; only when some are.
    const Candidate& worst() const { return m_heap.front(); }
    // The items held, ascending.
    std::vector<std::uint32_t> items() const {
        std::vector<std::uint32_t> items;
        items.reserve(m_heap.size());
        for (const Candidate& c : m_heap)
            items.push_back(c.item);
        std::sort(items.begin(), items.end());
        return items;
    }
    // The candidates, best first; the heap is used up.
    std::vector<Candidate> take() {
        std::sort_heap(m_heap.begin(), m_heap.end());
        return std::move(m_heap);
    }

private:
    std::size_t m_limit;
    std::vector<Candidate> m_heap;
};

// Guides up to this size are read whole, in one read; larger ones record by record, so that
// the builder never holds a second copy of a large guide that the viewer holds.
constexpr std::uintmax_t kReadWholeLimit = std::uintmax_t{16} << 20;

// The guide at `path`, open for reading all its records' links and lists.
NgFile openedForIndex(const std::string& path, const CodePageTable* table) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size > kReadWholeLimit ? NgFile::openedByRecords(path, table)
                                            : NgFile::readWhole(path, table);
}

} // namespace

// Reads the guides into an index.
class QuickFindIndex::Builder final {
public:
    Builder(QuickFindIndex& index, const CodePageTable& table, std::stop_token stop)
        : m_index(index), m_table(table), m_stop(std::move(stop)), m_byteOf(kCharacters, -1) {}

    // Gives every character of the code page its case class.
    void classifyCharacters() {
        m_index.m_table = m_table;
        m_index.m_classOf.assign(kCharacters, 0);
        const auto word = Matcher::compile(u"\\w", {PatternSyntax::Regex, true, false});
        const auto* wordMatcher = std::get_if<Matcher>(&word);
        std::uint8_t classes = 0;
        for (std::size_t b = 0; b < m_table.size(); ++b) {
            const char16_t c = m_table[b];
            if (m_byteOf[c] < 0) m_byteOf[c] = static_cast<std::int16_t>(b);
            m_isSpace[b] = trimmedText(std::u16string_view(&c, 1)).empty();
            if (m_index.m_classOf[c] != 0) continue;
            const auto matcher = caselessMatcherOf(c);
            const auto k = ++classes;
            m_index.m_classOf[c] = k;
            m_index.m_isWord[k] = wordMatcher && matchesOne(*wordMatcher, c);
            if (!matcher) continue;
            for (std::size_t other = b + 1; other < m_table.size(); ++other) {
                const char16_t d = m_table[other];
                if (m_index.m_classOf[d] == 0 && matchesOne(*matcher, d)) m_index.m_classOf[d] = k;
            }
        }
        for (std::size_t b = 0; b < m_table.size(); ++b)
            m_classOfByte[b] = m_index.m_classOf[m_table[b]];
    }

    // Adds the guide at `guide`; false when the build was stopped in it.
    bool addGuide(std::size_t guide) {
        m_guide = guide;
        m_wheres.clear();
        NgFile ng = openedForIndex(m_index.m_guides[guide].path, &m_table);
        if (ng.error()) return true;
        m_ng = &ng;
        addMenus();
        bool stopped = false;
        RecordLayout record;
        walkGuideOffsets(ng, [&](std::int32_t offset, std::vector<std::int32_t>& links) {
            if (m_stop.stop_requested()) {
                stopped = true;
                return false;
            }
            if (ng.layoutAt(offset, record)) {
                links.assign(record.links.begin(), record.links.end());
                if (record.isShort) addList(offset, record);
            } else {
                // A record the bytes lack (the file could not be read, or changed since): the
                // entry as the guide reads it.
                const NgEntry entry = ng.entryAt(offset);
                links = entryLinks(entry);
                if (entry.isShort()) addList(entry);
            }
            return true;
        });
        m_ng = nullptr;
        return !stopped;
    }

private:
    const std::vector<NgMenu>& menus() const {
        static const std::vector<NgMenu> none;
        return m_ng->menus() ? *m_ng->menus() : none;
    }

    void addMenus() {
        const auto& all = menus();
        for (std::size_t m = 0; m < all.size(); ++m) {
            const int menu = static_cast<int>(m + 1);
            add(menuLabel(all[m].title), whereIn(menu, 0),
                {QuickFindTarget::Kind::Menu, menu, 0, m_ng->menuItemOffset(menu, 1), 0});
            for (std::size_t i = 0; i < all[m].items.size(); ++i) {
                const int item = static_cast<int>(i + 1);
                add(menuLabel(all[m].items[i]), whereIn(menu, item),
                    {QuickFindTarget::Kind::MenuItem, menu, item, m_ng->menuItemOffset(menu, item),
                     0});
            }
        }
    }

    // The items of the list at `offset`, decoded from its stored strings to OEM bytes.
    void addList(std::int32_t offset, const RecordLayout& record) {
        const std::uint32_t where = whereIn(record.menu, record.menuItem);
        const std::size_t count = record.firstString / 6;
        std::size_t q = record.firstString;
        for (std::size_t i = 0; i < count; ++i) {
            if (q >= record.body.size()) break; // the strings that follow are empty
            const Bytes string = record.body.subspan(q);
            m_line.resize(decodedLength(string, StringKind::Text));
            decodeInto(string, StringKind::Text, IdentityBytes{}, m_line.data());
            addOem(m_line, where, listLine(record.menu, record.menuItem, offset, i));
            q += storedStringLength(string);
        }
    }

    void addList(const NgEntry& entry) {
        const std::uint32_t where = whereIn(entry.menu(), entry.menuItem());
        const auto& items = entry.items();
        for (std::size_t i = 0; i < items.size(); ++i)
            add(items[i], where, listLine(entry.menu(), entry.menuItem(), entry.offset(), i));
    }

    static QuickFindTarget listLine(int menu, int item, std::int32_t offset, std::size_t index) {
        return {QuickFindTarget::Kind::ListLine, menu, item, offset, static_cast<int>(index + 1)};
    }

    // The place in the index's locations of "guide » menu » item", each made once per guide.
    std::uint32_t whereIn(int menu, int item) {
        const auto key = std::make_pair(menu, item);
        if (const auto it = m_wheres.find(key); it != m_wheres.end()) return it->second;
        const std::u16string& title = m_ng->title();
        std::u16string where = entryLocation(title, menus(), menu, item);
        if (where.empty()) where = guideLocation(title);
        const auto at = static_cast<std::uint32_t>(m_index.m_wheres.size());
        m_index.m_wheres.push_back(std::move(where));
        m_wheres.emplace(key, at);
        return at;
    }

    // Text the guide decoded, back to the OEM bytes it came from.
    void add(std::u16string_view text, std::uint32_t where, const QuickFindTarget& target) {
        m_line.clear();
        for (const char16_t c : text) {
            // Every character read through the code page has its byte; '?' stands for none.
            const std::int16_t b = m_byteOf[c];
            m_line.push_back(b < 0 ? std::uint8_t{'?'} : static_cast<std::uint8_t>(b));
        }
        addOem(m_line, where, target);
    }

    void addOem(const std::vector<std::uint8_t>& oem, std::uint32_t where,
                const QuickFindTarget& target) {
        std::size_t b = 0;
        std::size_t e = oem.size();
        while (b < e && m_isSpace[oem[b]])
            ++b;
        while (e > b && m_isSpace[oem[e - 1]])
            --e;
        if (b == e) return;
        // Positions are 32 bits wide: a library too large for them is cut short.
        auto& index = m_index;
        if (index.m_oem.size() + (e - b) + 1 > std::numeric_limits<std::uint32_t>::max()) return;
        index.m_starts.push_back(static_cast<std::uint32_t>(index.m_oem.size()));
        addSource(where, target);
        const std::size_t at = index.m_oem.size();
        index.m_oem.resize(at + (e - b) + 1);
        index.m_folded.resize(at + (e - b) + 1);
        std::uint8_t* shown = index.m_oem.data() + at;
        std::uint8_t* folded = index.m_folded.data() + at;
        for (std::size_t i = b; i < e; ++i) {
            *shown++ = oem[i];
            *folded++ = m_classOfByte[oem[i]];
        }
        *shown = 0;
        *folded = 0;
    }

    // Makes the item just added one of the last source when it can be, else of a new one.
    void addSource(std::uint32_t where, const QuickFindTarget& target) {
        auto& sources = m_index.m_sources;
        const auto guide = static_cast<std::uint32_t>(m_guide);
        if (!sources.empty()) {
            const Source& last = sources.back();
            QuickFindTarget same = target;
            same.line = last.target.line;
            const int after = target.line - last.target.line;
            if (last.guide == guide && last.where == where && last.target == same && after >= 0 &&
                after <= std::numeric_limits<std::uint16_t>::max()) {
                m_index.m_sourceOf.push_back(static_cast<std::uint32_t>(sources.size() - 1));
                m_index.m_lineAfter.push_back(static_cast<std::uint16_t>(after));
                return;
            }
        }
        m_index.m_sourceOf.push_back(static_cast<std::uint32_t>(sources.size()));
        m_index.m_lineAfter.push_back(0);
        sources.push_back({guide, where, target});
    }

    QuickFindIndex& m_index;
    const CodePageTable& m_table;
    std::stop_token m_stop;
    std::array<std::uint8_t, 256> m_classOfByte{}; // the case class of each byte's character
    std::array<bool, 256> m_isSpace{};             // bytes whose character trimming takes away
    std::vector<std::int16_t> m_byteOf;            // per character, a byte that shows it, or -1
    std::size_t m_guide = 0;
    const NgFile* m_ng = nullptr;
    std::map<std::pair<int, int>, std::uint32_t> m_wheres; // of the guide being read
    std::vector<std::uint8_t> m_line;
};

QuickFindIndex::QuickFindIndex() : m_classOf(kCharacters, 0), m_starts{0} {}

QuickFindIndex::QuickFindIndex(std::vector<LibraryGuide> guides, const CodePageTable* table,
                               std::stop_token stop)
    : m_guides(std::move(guides)) {
    Builder builder(*this, table ? *table : cp437(), stop);
    builder.classifyCharacters();
    for (std::size_t g = 0; g < m_guides.size(); ++g) {
        if (stop.stop_requested() || !builder.addGuide(g)) {
            m_complete = false;
            break;
        }
    }
    m_starts.push_back(static_cast<std::uint32_t>(m_oem.size()));
    m_oem.shrink_to_fit();
    m_folded.shrink_to_fit();
    m_starts.shrink_to_fit();
    m_sources.shrink_to_fit();
    m_sourceOf.shrink_to_fit();
    m_lineAfter.shrink_to_fit();
    sortItems();
}

QuickFindIndex QuickFindIndex::inCodePages(std::vector<LibraryGuide> guides,
                                           const CodePageOfGuide& codePageOf,
                                           std::stop_token stop) {
    std::vector<const CodePageTable*> tableOf;
    std::vector<const CodePageTable*> tables; // each once, in the order the guides first use them
    tableOf.reserve(guides.size());
    for (const LibraryGuide& guide : guides) {
        if (stop.stop_requested()) break;
        const CodePageTable* table = codePageOf ? codePageOf(guide.path) : nullptr;
        if (!table) table = &cp437();
        tableOf.push_back(table);
        if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
    }
    if (tables.size() <= 1) {
        QuickFindIndex index(std::move(guides), tables.empty() ? nullptr : tables.front(), stop);
        if (tableOf.size() < index.m_guides.size()) index.m_complete = false;
        return index;
    }
    // The case classes of one code page fill the bytes they are held in: each code page's
    // guides get an index of their own, and queries merge what they find.
    QuickFindIndex whole;
    whole.m_guides = std::move(guides);
    whole.m_complete = tableOf.size() == whole.m_guides.size();
    for (const CodePageTable* table : tables) {
        if (stop.stop_requested()) {
            whole.m_complete = false;
            break;
        }
        Part part;
        std::vector<LibraryGuide> read;
        for (std::size_t g = 0; g < tableOf.size(); ++g) {
            if (tableOf[g] != table) continue;
            part.guides.push_back(g);
            read.push_back(whole.m_guides[g]);
        }
        part.index = std::make_shared<const QuickFindIndex>(std::move(read), table, stop);
        whole.m_complete = whole.m_complete && part.index->complete();
        whole.m_partItems += part.index->size();
        whole.m_parts.push_back(std::move(part));
    }
    return whole;
}

void QuickFindIndex::sortItems() {
    // What the orders need of each text, read in the texts' order.
    const std::size_t count = size();
    std::vector<std::uint32_t> heads(count);
    std::vector<std::uint64_t> classes(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* text = m_folded.data() + m_starts[i];
        const std::size_t length = lengthOf(i);
        heads[i] = headOf(text, length);
        std::uint64_t held = 0;
        for (std::size_t p = 0; p < length; ++p) {
            held |= std::uint64_t{1} << (text[p] % 64);
            ++m_classCount[text[p]];
        }
        classes[i] = held;
    }
    // By length first, then (stable) by first character: a counting sort each time.
    m_byLength.assign(count, 0);
    {
        std::vector<std::uint32_t> start;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t length = lengthOf(i);
            if (length + 1 >= start.size()) start.resize(length + 2);
            ++start[length + 1];
        }
        for (std::size_t n = 1; n < start.size(); ++n)
            start[n] += start[n - 1];
        for (std::size_t i = 0; i < count; ++i)
            m_byLength[start[lengthOf(i)]++] = static_cast<std::uint32_t>(i);
    }
    m_classesByLength.resize(count);
    for (std::size_t n = 0; n < count; ++n)
        m_classesByLength[n] = classes[m_byLength[n]];
    m_firstOf.fill(0);
    for (const std::uint32_t head : heads)
        ++m_firstOf[(head & 0xFF) + 1];
    for (std::size_t k = 1; k < m_firstOf.size(); ++k)
        m_firstOf[k] += m_firstOf[k - 1];
    std::array<std::uint32_t, 256> next{};
    std::copy(m_firstOf.begin(), m_firstOf.end() - 1, next.begin());
    m_byFirst.resize(count);
    m_headsByFirst.resize(count);
    for (const std::uint32_t i : m_byLength) {
        const std::uint32_t at = next[heads[i] & 0xFF]++;
        m_byFirst[at] = i;
        m_headsByFirst[at] = heads[i];
    }
}

bool QuickFindIndex::foldQuery(std::u16string_view text, std::vector<std::uint8_t>& folded) const {
    folded.clear();
    for (const char16_t c : text) {
        std::uint8_t k = m_classOf[c];
        if (k == 0) {
            // A character the code page lacks may still be like one it has (the Kelvin sign
            // and 'k'): the first one the matcher finds alike gives the class.
            const auto matcher = caselessMatcherOf(c);
            if (!matcher) return false;
            for (std::size_t d = 0; d < kCharacters && k == 0; ++d)
                if (m_classOf[d] != 0 && matchesOne(*matcher, static_cast<char16_t>(d)))
                    k = m_classOf[d];
            if (k == 0) return false;
        }
        folded.push_back(k);
    }
    return true;
}

std::size_t QuickFindIndex::itemAt(std::size_t at, std::size_t item) const {
    // Mostly the next few items; a binary search past them.
    for (int step = 0; step < 8; ++step) {
        if (item + 1 >= m_starts.size() || m_starts[item + 1] > at) return item;
        ++item;
    }
    const auto next =
        std::upper_bound(m_starts.begin() + static_cast<std::ptrdiff_t>(item), m_starts.end(), at);
    return static_cast<std::size_t>(next - m_starts.begin()) - 1;
}

std::vector<QuickFindResult> QuickFindIndex::query(std::u16string_view text,
                                                   std::size_t maxResults) const {
    if (!m_parts.empty()) {
        // Each part's results are in its order, which is library order for its guides: a
        // stable sort by rank and length keeps it, and places the guides of the parts.
        std::vector<QuickFindResult> all;
        for (const Part& part : m_parts) {
            for (QuickFindResult& result : part.index->query(text, maxResults)) {
                result.guideIndex = part.guides[result.guideIndex];
                all.push_back(std::move(result));
            }
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const QuickFindResult& a, const QuickFindResult& b) {
                             return std::tuple(a.rank, a.text.size(), a.guideIndex) <
                                    std::tuple(b.rank, b.text.size(), b.guideIndex);
                         });
        if (all.size() > maxResults)
            all.erase(all.begin() + static_cast<std::ptrdiff_t>(maxResults), all.end());
        return all;
    }
    std::vector<std::uint8_t> needle;
    if (text.empty() || maxResults == 0 || size() == 0 || !foldQuery(text, needle)) return {};
    const std::uint8_t* const base = m_folded.data();
    const std::size_t size = m_folded.size();
    const std::size_t m = needle.size();
    BestCandidates best(maxResults);
    // The results of the best candidates, their matched characters found again.
    const auto resultsOf = [&](const std::vector<Candidate>& candidates) {
        std::vector<QuickFindResult> results;
        results.reserve(candidates.size());
        for (const Candidate& c : candidates) {
            const std::size_t start = m_starts[c.item];
            std::vector<std::size_t> positions;
            positions.reserve(m);
            if (c.rank == QuickFindRank::Fuzzy) {
                positions =
                    bestFuzzyPositions(base + start, lengthOf(c.item), needle.data(), m, m_isWord);
            } else {
                for (std::size_t j = 0; j < m; ++j)
                    positions.push_back(c.at - start + j);
            }
            results.push_back(resultOf(c.item, c.rank, std::move(positions)));
        }
        return results;
    };

    // The prefix matches, shortest first: when there are enough, they are the results.
    std::size_t prefixes = 0;
    {
        const std::size_t last = m_firstOf[needle[0] + 1u];
        const auto shortest =
            std::partition_point(m_byFirst.begin() + m_firstOf[needle[0]],
                                 m_byFirst.begin() + static_cast<std::ptrdiff_t>(last),
                                 [&](std::uint32_t i) { return lengthOf(i) < m; });
        const std::size_t headLength = std::min<std::size_t>(m, 4);
        const std::uint32_t head = headOf(needle.data(), headLength);
        const std::uint32_t headMask =
            headLength == 4 ? ~std::uint32_t{0} : (std::uint32_t{1} << (8 * headLength)) - 1;
        for (auto n = static_cast<std::size_t>(shortest - m_byFirst.begin());
             n < last && prefixes < maxResults; ++n) {
            if ((m_headsByFirst[n] & headMask) != head) continue;
            const std::uint32_t item = m_byFirst[n];
            const std::size_t start = m_starts[item];
            if (m > 4 && std::memcmp(base + start + 4, needle.data() + 4, m - 4) != 0) continue;
            best.offer(
                {QuickFindRank::Prefix, lengthOf(item), item, static_cast<std::uint32_t>(start)});
            ++prefixes;
        }
    }
    if (prefixes == maxResults) return resultsOf(best.take());

    // Word start and substring in one pass over all texts, the prefix matches passed over: all
    // are in. No text holds a 0 and the needle holds none, so a match never runs from one text
    // into the next.
    std::size_t item = 0;
    for (std::size_t pos = 0; pos < size;) {
        const std::size_t at = pos + findBytes(base + pos, size - pos, needle.data(), m);
        if (at >= size) break;
        item = itemAt(at, item);
        const std::size_t start = m_starts[item];
        const std::uint32_t length = lengthOf(item);
        const std::size_t end = start + length;
        pos = end + 1;
        // Once the best are all prefix matches, only a shorter text can take a place.
        if (best.full() && best.worst().rank == QuickFindRank::Prefix &&
            length >= best.worst().length)
            continue;
        if (at == start) continue;
        Candidate c{QuickFindRank::Substring, length, static_cast<std::uint32_t>(item),
                    static_cast<std::uint32_t>(at)};
        // The first match that starts a word, if one does; else the first match.
        for (std::size_t from = at; from < end;) {
            if (!m_isWord[base[from - 1]]) {
                c.rank = QuickFindRank::WordStart;
                c.at = static_cast<std::uint32_t>(from);
                break;
            }
            from += 1 + findBytes(base + from + 1, end - from - 1, needle.data(), m);
        }
        best.offer(c);
    }

    // Fuzzy matches, in texts that hold no substring match (those found are all there are, as
    // fewer than maxResults were found): the needle's characters in order, each as early as it
    // comes. Looked for shortest text first, so the first found are the best.
    bool fuzzy = !best.full() && m > 1;
    std::uint64_t wanted = 0;
    for (const std::uint8_t k : needle) {
        fuzzy = fuzzy && m_classCount[k] > 0;
        wanted |= std::uint64_t{1} << (k % 64);
    }
    if (fuzzy) {
        const std::vector<std::uint32_t> found = best.items();
        std::size_t budget = kFuzzyLineBudget;
        for (std::size_t n = 0; n < m_byLength.size() && budget > 0 && !best.full(); ++n) {
            if ((m_classesByLength[n] & wanted) != wanted) continue;
            --budget;
            const std::uint32_t candidate = m_byLength[n];
            const std::size_t start = m_starts[candidate];
            const std::size_t end = start + lengthOf(candidate);
            // Texts are short: a plain loop is quicker than a call per character.
            std::size_t first = end;
            std::size_t j = 0;
            for (std::size_t p = start; p < end && j < m; ++p) {
                if (base[p] != needle[j]) continue;
                if (j == 0) first = p;
                ++j;
            }
            const bool all = j == m;
            if (!all || std::binary_search(found.begin(), found.end(), candidate)) continue;
            best.offer({QuickFindRank::Fuzzy, lengthOf(candidate), candidate,
                        static_cast<std::uint32_t>(first)});
        }
    }

    return resultsOf(best.take());
}

std::optional<QuickFindResult> QuickFindIndex::firstWordMatch(std::u16string_view word) const {
    if (!m_parts.empty()) {
        std::optional<QuickFindResult> first;
        for (const Part& part : m_parts) {
            std::optional<QuickFindResult> found = part.index->firstWordMatch(word);
            if (!found) continue;
            found->guideIndex = part.guides[found->guideIndex];
            if (!first || found->guideIndex < first->guideIndex) first = std::move(found);
        }
        return first;
    }
    std::vector<std::uint8_t> needle;
    if (word.empty() || size() == 0 || !foldQuery(word, needle)) return std::nullopt;
    const std::size_t m = needle.size();
    const bool endsInWord = m_isWord[needle.back()];
    const auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; };
    // The texts that start with the word's first character, none shorter than the word.
    const auto last = m_byFirst.begin() + m_firstOf[needle[0] + 1u];
    const auto shortest = std::partition_point(m_byFirst.begin() + m_firstOf[needle[0]], last,
                                               [&](std::uint32_t i) { return lengthOf(i) < m; });
    std::optional<std::uint32_t> first;
    for (auto n = shortest; n != last; ++n) {
        const std::uint32_t item = *n;
        if (first && item > *first) continue;
        const std::size_t start = m_starts[item];
        if (std::memcmp(m_folded.data() + start, needle.data(), m) != 0) continue;
        if (lengthOf(item) > m) {
            if (m_sources[m_sourceOf[item]].target.kind != QuickFindTarget::Kind::ListLine)
                continue;
            const bool ends =
                endsInWord ? !m_isWord[m_folded[start + m]] : isBlank(m_table[m_oem[start + m]]);
            if (!ends) continue;
        }
        first = item;
    }
    if (!first) return std::nullopt;
    std::vector<std::size_t> positions(m);
    for (std::size_t j = 0; j < m; ++j)
        positions[j] = j;
    return resultOf(*first, QuickFindRank::Prefix, std::move(positions));
}

QuickFindTarget QuickFindIndex::targetOf(std::size_t item) const {
    QuickFindTarget target = m_sources[m_sourceOf[item]].target;
    target.line += m_lineAfter[item];
    return target;
}

std::size_t QuickFindIndex::heldBytes() const {
    const auto of = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
    std::size_t bytes = sizeof(*this) + of(m_classOf) + of(m_oem) + of(m_folded) + of(m_starts) +
                        of(m_byFirst) + of(m_headsByFirst) + of(m_byLength) +
                        of(m_classesByLength) + of(m_sources) + of(m_sourceOf) + of(m_lineAfter) +
                        of(m_wheres) + of(m_guides);
    for (const std::u16string& where : m_wheres)
        bytes += where.capacity() * sizeof(char16_t);
    for (const Part& part : m_parts)
        bytes += part.index->heldBytes() + part.guides.capacity() * sizeof(std::size_t);
    return bytes;
}

std::size_t QuickFindIndex::textCharacters() const {
    std::size_t characters = m_oem.size() - m_sourceOf.size();
    for (const Part& part : m_parts)
        characters += part.index->textCharacters();
    return characters;
}

QuickFindResult QuickFindIndex::resultOf(std::size_t item, QuickFindRank rank,
                                         std::vector<std::size_t> positions) const {
    const Source& source = m_sources[m_sourceOf[item]];
    QuickFindResult result;
    const auto text = m_oem.begin() + m_starts[item];
    const std::uint32_t length = lengthOf(item);
    result.text.resize(length);
    std::transform(text, text + length, result.text.begin(),
                   [this](std::uint8_t b) { return m_table[b]; });
    result.guideIndex = source.guide;
    result.where = m_wheres[source.where];
    result.target = targetOf(item);
    result.rank = rank;
    result.positions = std::move(positions);
    return result;
}

} // namespace quillo
