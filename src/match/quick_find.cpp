#include "match/quick_find.h"

#include "guide/decode.h"
#include "guide/guide_walk.h"
#include "guide/ng_file.h"
#include "guide/record_layout.h"
#include "match/entry_location.h"
#include "match/matcher.h"
#include "match/work_pool.h"

#include <algorithm>
#include <atomic>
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
// Texts of fewer bytes are searched on one core: sharing the search out would cost more.
constexpr std::size_t kOneCoreBytes = std::size_t{4} << 20;
// How many texts a look before holding the texts of a query reads, near enough.
constexpr std::size_t kHoldSamples = 4096;
// When the texts of a query were found too many to hold, how many characters longer the query
// must grow before they are looked at again: a key pays for a look only when it may pay back.
constexpr std::size_t kRetryAfter = 3;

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

// Where a query's case classes lie in OEM bytes, each byte folded to its class as it is read.
// With SSE2, sixteen places are tried at once by their first, second and last bytes (each
// against the few bytes of its class), and only those that have all three are compared whole:
// most texts are passed over at a few instructions per sixteen bytes.
class NeedleSearch final {
public:
    NeedleSearch(const std::vector<std::uint8_t>& needle,
                 const std::array<std::uint8_t, 256>& classOfByte)
        : m_needle(needle.data()), m_length(needle.size()), m_classOfByte(classOfByte) {
        const std::size_t offsets[kProbes] = {0, std::min<std::size_t>(1, m_length - 1),
                                              m_length - 1};
        for (std::size_t p = 0; p < kProbes; ++p) {
            m_offset[p] = offsets[p];
            std::vector<std::uint8_t> bytes;
            for (std::size_t b = 0; b < 256; ++b)
                if (classOfByte[b] == m_needle[offsets[p]])
                    bytes.push_back(static_cast<std::uint8_t>(b));
            // Two bytes a bit apart (an ASCII letter's cases) are told by one comparison of
            // the byte with that bit set.
            std::uint8_t bit = 0;
            if (bytes.size() == 2 &&
                std::has_single_bit(static_cast<unsigned>(bytes[0] ^ bytes[1]))) {
                bit = static_cast<std::uint8_t>(bytes[0] ^ bytes[1]);
                bytes = {static_cast<std::uint8_t>(bytes[0] | bit)};
            }
            m_count[p] = bytes.size();
            m_vector = m_vector && bytes.size() <= kMostBytes;
            m_single = m_single && bytes.size() == 1;
#if defined(__SSE2__)
            m_bit[p] = _mm_set1_epi8(static_cast<char>(bit));
            for (std::size_t b = 0; b < bytes.size() && b < kMostBytes; ++b)
                m_bytes[p][b] = _mm_set1_epi8(static_cast<char>(bytes[b]));
#endif
        }
    }

    // Whether the needle lies at `text`, which holds at least as many bytes.
    bool at(const std::uint8_t* text) const {
        for (std::size_t j = 0; j < m_length; ++j)
            if (m_classOfByte[text[j]] != m_needle[j]) return false;
        return true;
    }

    // Where the needle first lies in the n bytes at `hay`, or n.
    std::size_t find(const std::uint8_t* hay, std::size_t n) const {
        if (m_length > n) return n;
        const std::size_t last = n - m_length; // the last place the needle may start
        std::size_t i = 0;
#if defined(__SSE2__)
        if (m_single) {
            // Each probe one comparison: the common case, kept in registers.
            const __m128i bit0 = m_bit[0], bit1 = m_bit[1], bit2 = m_bit[2];
            const __m128i byte0 = m_bytes[0][0], byte1 = m_bytes[1][0], byte2 = m_bytes[2][0];
            const std::size_t off1 = m_offset[1], off2 = m_offset[2];
            const auto load = [](const std::uint8_t* p) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            };
            for (; i + 16 <= last + 1; i += 16) {
                const __m128i both =
                    _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(load(hay + i), bit0), byte0),
                                  _mm_cmpeq_epi8(_mm_or_si128(load(hay + i + off1), bit1), byte1));
                auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
                    both, _mm_cmpeq_epi8(_mm_or_si128(load(hay + i + off2), bit2), byte2))));
                while (mask != 0) {
                    const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
                    if (this->at(hay + at)) return at;
                    mask &= mask - 1;
                }
            }
        } else if (m_vector) {
            for (; i + 16 <= last + 1; i += 16) {
                unsigned mask = probe(hay + i, 0) & probe(hay + i, 1) & probe(hay + i, 2);
                while (mask != 0) {
                    const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
                    if (this->at(hay + at)) return at;
                    mask &= mask - 1;
                }
            }
        }
#endif
        for (; i <= last; ++i)
            if (m_classOfByte[hay[i]] == m_needle[0] && at(hay + i)) return i;
        return n;
    }

private:
    static constexpr std::size_t kProbes = 3;
    static constexpr std::size_t kMostBytes = 4; // a class of more is searched byte by byte

#if defined(__SSE2__)
    // Which of the sixteen places at `at` have a byte of probe p's class at its offset.
    unsigned probe(const std::uint8_t* at, std::size_t p) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + m_offset[p]));
        __m128i equal = _mm_cmpeq_epi8(bytes, m_bytes[p][0]);
        for (std::size_t b = 1; b < m_count[p]; ++b)
            equal = _mm_or_si128(equal, _mm_cmpeq_epi8(bytes, m_bytes[p][b]));
        return static_cast<unsigned>(_mm_movemask_epi8(equal));
    }
    __m128i m_bytes[kProbes][kMostBytes]{};
    __m128i m_bit[kProbes]{};
#endif
    const std::uint8_t* m_needle;
    std::size_t m_length;
    const std::array<std::uint8_t, 256>& m_classOfByte;
    std::size_t m_offset[kProbes]{};
    std::size_t m_count[kProbes]{};
    bool m_vector = true;
    bool m_single = true;
};

// Where the n folded classes of `needle` first come in order in the n bytes of `text`: the
// place of the first, and whether all came.
struct InOrder {
    std::size_t first = 0;
    bool all = false;
};
InOrder inOrder(const std::uint8_t* text, std::size_t n, const std::uint8_t* needle, std::size_t m,
                const std::array<std::uint8_t, 256>& classOfByte) {
    InOrder found{n, false};
    std::size_t j = 0;
    // Texts are short: a plain loop is quicker than a call per character.
    for (std::size_t p = 0; p < n && j < m; ++p) {
        if (classOfByte[text[p]] != needle[j]) continue;
        if (j == 0) found.first = p;
        ++j;
    }
    found.all = j == m;
    return found;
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

} // namespace

// A candidate result: ordered by rank, then length, then library order.
struct QuickFindIndex::Candidate {
    QuickFindRank rank;
    std::uint32_t length;
    std::uint32_t order; // its place in library order
    std::uint32_t item;
    std::uint32_t at; // where its first matched character lies in m_text
    bool operator<(const Candidate& o) const {
        return std::tie(rank, length, order) < std::tie(o.rank, o.length, o.order);
    }
};

// The best `limit` candidates offered, kept in a heap whose top is the worst of them.
class QuickFindIndex::BestCandidates final {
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
    std::size_t size() const { return m_heap.size(); }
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

namespace {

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
            m_index.m_classOfByte[b] = m_index.m_classOf[m_table[b]];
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
        auto& text = m_index.m_text;
        if (text.size() + (e - b) > std::numeric_limits<std::uint32_t>::max() ||
            m_starts.size() >= std::numeric_limits<std::uint32_t>::max())
            return;
        m_starts.push_back(static_cast<std::uint32_t>(text.size()));
        addSource(where, target);
        text.insert(text.end(), oem.begin() + static_cast<std::ptrdiff_t>(b),
                    oem.begin() + static_cast<std::ptrdiff_t>(e));
    }

public:
    // Where each text starts in the index's texts, in library order.
    std::vector<std::uint32_t> takeStarts() { return std::move(m_starts); }

private:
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
                m_index.m_lineAfter.push_back(static_cast<std::uint16_t>(after));
                return;
            }
        }
        m_index.m_lineAfter.push_back(0);
        sources.push_back(
            {guide, where, target, static_cast<std::uint32_t>(m_index.m_lineAfter.size() - 1)});
    }

    QuickFindIndex& m_index;
    const CodePageTable& m_table;
    std::stop_token m_stop;
    std::array<bool, 256> m_isSpace{};  // bytes whose character trimming takes away
    std::vector<std::int16_t> m_byteOf; // per character, a byte that shows it, or -1
    std::size_t m_guide = 0;
    const NgFile* m_ng = nullptr;
    std::map<std::pair<int, int>, std::uint32_t> m_wheres; // of the guide being read
    std::vector<std::uint8_t> m_line;
    std::vector<std::uint32_t> m_starts;
};

QuickFindIndex::QuickFindIndex() : m_classOf(kCharacters, 0), m_runs(1), m_lengthStarts{0} {}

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
    m_sources.shrink_to_fit();
    m_lineAfter.shrink_to_fit();
    sortItems(builder.takeStarts());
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

void QuickFindIndex::sortItems(std::vector<std::uint32_t> starts) {
    const std::size_t count = starts.size();
    starts.push_back(static_cast<std::uint32_t>(m_text.size()));
    const auto lengthAt = [&](std::size_t i) { return starts[i + 1] - starts[i]; };
    const auto classAt = [&](std::size_t i) { return m_classOfByte[m_text[starts[i]]]; };
    // Library order by length, then (stable) by first character: a counting sort each time.
    std::vector<std::uint32_t> byLength(count);
    {
        std::vector<std::uint32_t> start;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t length = lengthAt(i);
            if (length + 1 >= start.size()) start.resize(length + 2);
            ++start[length + 1];
        }
        for (std::size_t n = 1; n < start.size(); ++n)
            start[n] += start[n - 1];
        for (std::size_t i = 0; i < count; ++i)
            byLength[start[lengthAt(i)]++] = static_cast<std::uint32_t>(i);
    }
    std::array<std::uint32_t, 257> firstOf{};
    for (std::size_t i = 0; i < count; ++i)
        ++firstOf[classAt(i) + 1u];
    for (std::size_t k = 1; k < firstOf.size(); ++k)
        firstOf[k] += firstOf[k - 1];
    m_order.assign(count, 0);
    for (const std::uint32_t i : byLength)
        m_order[firstOf[classAt(i)]++] = i;
    byLength = {};

    // The texts in item order, and the runs they make.
    std::vector<std::uint8_t> text;
    text.reserve(m_text.size());
    m_classes.assign(count, 0);
    m_runs.clear();
    m_runsOfClass.fill(0);
    for (std::size_t item = 0; item < count; ++item) {
        const std::uint32_t i = m_order[item];
        const std::uint32_t length = lengthAt(i);
        const std::uint32_t first = classAt(i);
        if (m_runs.empty() || m_runs.back().length != length || m_runs.back().first != first) {
            m_runs.push_back({static_cast<std::uint32_t>(item),
                              static_cast<std::uint32_t>(text.size()), length, first});
            ++m_runsOfClass[first + 1];
        }
        std::uint64_t held = 0;
        for (std::size_t p = starts[i]; p < starts[i] + length; ++p) {
            const std::uint8_t k = m_classOfByte[m_text[p]];
            held |= std::uint64_t{1} << (k % 64);
            ++m_classCount[k];
            text.push_back(m_text[p]);
        }
        m_classes[item] = held;
    }
    m_text = std::move(text);
    for (std::size_t k = 1; k < m_runsOfClass.size(); ++k)
        m_runsOfClass[k] += m_runsOfClass[k - 1];
    m_runsByLength.resize(m_runs.size());
    for (std::size_t r = 0; r < m_runs.size(); ++r)
        m_runsByLength[r] = static_cast<std::uint32_t>(r);
    std::sort(m_runsByLength.begin(), m_runsByLength.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::tie(m_runs[a].length, m_runs[a].first) <
               std::tie(m_runs[b].length, m_runs[b].first);
    });
    m_lengthStarts.clear();
    for (std::size_t g = 0; g < m_runsByLength.size(); ++g)
        if (g == 0 || m_runs[m_runsByLength[g]].length != m_runs[m_runsByLength[g - 1]].length)
            m_lengthStarts.push_back(static_cast<std::uint32_t>(g));
    m_lengthStarts.push_back(static_cast<std::uint32_t>(m_runsByLength.size()));
    m_lengthStarts.shrink_to_fit();
    m_runs.push_back(
        {static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(m_text.size()), 0, 0});
    m_runs.shrink_to_fit();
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

std::size_t QuickFindIndex::runOf(std::size_t item) const {
    const auto next =
        std::upper_bound(m_runs.begin(), m_runs.end() - 1, item, [](std::size_t i, const Run& run) {
            return i < std::size_t{run.firstItem};
        });
    return static_cast<std::size_t>(next - m_runs.begin()) - 1;
}

std::vector<QuickFindResult> QuickFindIndex::query(std::u16string_view text,
                                                   std::size_t maxResults) const {
    return queryOne(text, maxResults, nullptr);
}

std::vector<QuickFindResult> QuickFindIndex::query(std::u16string_view text, std::size_t maxResults,
                                                   QuickFindNarrowing& narrowing) const {
    return queryOne(text, maxResults, &narrowing);
}

std::vector<QuickFindResult> QuickFindIndex::queryOne(std::u16string_view text,
                                                      std::size_t maxResults,
                                                      QuickFindNarrowing* narrowing) const {
    if (narrowing && narrowing->m_index != this) {
        narrowing->clear();
        narrowing->m_index = this;
        narrowing->m_parts.resize(m_parts.size());
    }
    if (!m_parts.empty()) {
        // Each part's results are in its order, which is library order for its guides: a
        // stable sort by rank and length keeps it, and places the guides of the parts.
        std::vector<QuickFindResult> all;
        for (std::size_t p = 0; p < m_parts.size(); ++p) {
            const Part& part = m_parts[p];
            for (QuickFindResult& result : part.index->queryOne(
                     text, maxResults, narrowing ? &narrowing->m_parts[p] : nullptr)) {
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
    const auto nothing = [&] {
        if (narrowing) narrowing->clear();
        return std::vector<QuickFindResult>{};
    };
    if (text.empty() || maxResults == 0 || size() == 0 || !foldQuery(text, needle))
        return nothing();
    // A character no text holds: nothing matches, in any way.
    for (const std::uint8_t k : needle)
        if (m_classCount[k] == 0) return nothing();
    const std::size_t m = needle.size();

    // A query that extends the last one is looked for in the texts that held that one.
    bool keepHeld = false;
    std::size_t failedLength = 0; // kept while the query grows
    if (narrowing && !narrowing->m_needle.empty() && m >= narrowing->m_needle.size() &&
        std::equal(narrowing->m_needle.begin(), narrowing->m_needle.end(), needle.begin())) {
        failedLength = narrowing->m_failedLength;
        if (narrowing->m_held)
            narrowTexts(needle, *narrowing);
        else if (narrowing->m_scanned && m > 1 && m >= narrowing->m_failedLength + kRetryAfter)
            holdTexts(needle, *narrowing);
        if (narrowing->m_held) {
            narrowing->m_needle = needle;
            if (const auto best = bestHeld(needle, maxResults, *narrowing))
                return resultsOf(*best, needle);
            keepHeld = true; // the texts it holds still narrow the next query
        }
    }
    if (narrowing && !keepHeld) {
        failedLength = std::max(failedLength, narrowing->m_failedLength);
        narrowing->clear();
        narrowing->m_index = this;
        narrowing->m_needle = needle;
        narrowing->m_failedLength = failedLength;
    }

    const std::uint8_t* const base = m_text.data();
    const std::size_t size = m_text.size();
    const NeedleSearch search(needle, m_classOfByte);
    BestCandidates best(maxResults);

    // The prefix matches, shortest first: when there are enough, they are the results.
    std::size_t prefixes = 0;
    for (std::size_t r = m_runsOfClass[needle[0]];
         r < m_runsOfClass[needle[0] + 1u] && prefixes < maxResults; ++r) {
        const Run& run = m_runs[r];
        if (run.length < m) continue;
        for (std::size_t item = run.firstItem; item < m_runs[r + 1].firstItem; ++item) {
            const std::size_t start = startOf(item, run);
            if (!search.at(base + start)) continue;
            best.offer({QuickFindRank::Prefix, run.length, m_order[item],
                        static_cast<std::uint32_t>(item), static_cast<std::uint32_t>(start)});
            if (++prefixes == maxResults) break;
        }
    }
    if (prefixes == maxResults) return resultsOf(best.take(), needle);
    if (narrowing) narrowing->m_scanned = true;

    // Word start and substring in one pass over all texts, the prefix matches passed over: all
    // are in. A match that runs from one text into the next is none. A large index is read in
    // parts on all cores, each part's best offered to the best of all.
    const auto offerSubstrings = [&, size = m_text.size()](std::size_t fromItem, std::size_t toItem,
                                                           BestCandidates& found) {
        std::size_t r = runOf(fromItem);
        const std::size_t to = toItem < count() ? startOf(toItem, m_runs[runOf(toItem)]) : size;
        for (std::size_t pos = startOf(fromItem, m_runs[r]); pos < to;) {
            const std::size_t at = pos + search.find(base + pos, to - pos);
            if (at >= to) break;
            while (m_runs[r + 1].text <= at)
                ++r;
            const Run& run = m_runs[r];
            const std::size_t item = run.firstItem + (at - run.text) / run.length;
            const std::size_t start = startOf(item, run);
            const std::size_t end = start + run.length;
            pos = end;
            if (at + m > end || at == start) continue;
            found.offer(substringAt(search, item, run.length, start, at));
        }
    };
    WorkPool& pool = WorkPool::shared();
    if (size < kOneCoreBytes || pool.width() == 1) {
        offerSubstrings(0, count(), best);
    } else {
        const std::size_t parts = pool.width() * 4;
        std::vector<BestCandidates> found(parts, BestCandidates(maxResults));
        pool.run(parts, [&](std::size_t part) {
            offerSubstrings(count() * part / parts, count() * (part + 1) / parts, found[part]);
        });
        for (BestCandidates& part : found)
            for (const Candidate& c : part.take())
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
        const auto holds = [&](std::size_t item) { return (m_classes[item] & wanted) == wanted; };
        // The texts of the n-th length, in runs of one first character each: how many hold
        // every character of the needle, and the fuzzy matches among them.
        struct Length {
            std::size_t held = 0;
            std::vector<Candidate> matches;
        };
        const auto searchLength = [&](std::size_t n, Length& out) {
            out.held = 0;
            out.matches.clear();
            for (std::size_t g = m_lengthStarts[n]; g < m_lengthStarts[n + 1]; ++g) {
                const Run& run = m_runs[m_runsByLength[g]];
                const std::size_t last = m_runs[m_runsByLength[g] + 1].firstItem;
                for (std::size_t item = run.firstItem; item < last; ++item) {
                    if (!holds(item)) continue;
                    ++out.held;
                    const std::size_t start = startOf(item, run);
                    const InOrder in =
                        inOrder(base + start, run.length, needle.data(), m, m_classOfByte);
                    if (!in.all || std::binary_search(found.begin(), found.end(), item)) continue;
                    out.matches.push_back({QuickFindRank::Fuzzy, run.length, m_order[item],
                                           static_cast<std::uint32_t>(item),
                                           static_cast<std::uint32_t>(start + in.first)});
                }
            }
        };
        const std::size_t lengths = m_lengthStarts.size() - 1;
        std::size_t n = 0;
        while (n < lengths && m_runs[m_runsByLength[m_lengthStarts[n]]].length < m)
            ++n;
        // A large index has as many lengths searched at once as there are cores; those after
        // the one the search ends in are not used.
        const std::size_t batch = size < kOneCoreBytes ? 1 : pool.width();
        std::vector<Length> searched(batch);
        std::size_t looked = 0; // the texts holding every character of the needle looked at
        while (n < lengths && looked < kFuzzyLineBudget && !best.full()) {
            const std::size_t count = std::min(batch, lengths - n);
            pool.run(count, [&](std::size_t i) { searchLength(n + i, searched[i]); });
            for (std::size_t i = 0; i < count && looked < kFuzzyLineBudget && !best.full(); ++i) {
                const Length& length = searched[i];
                std::size_t taken = length.matches.size();
                if (looked + length.held > kFuzzyLineBudget) {
                    // The budget ends among these texts: those after its last, in library
                    // order, are not looked at.
                    std::vector<std::uint32_t> orders;
                    orders.reserve(length.held);
                    for (std::size_t g = m_lengthStarts[n + i]; g < m_lengthStarts[n + i + 1];
                         ++g) {
                        const std::uint32_t r = m_runsByLength[g];
                        for (std::size_t item = m_runs[r].firstItem; item < m_runs[r + 1].firstItem;
                             ++item)
                            if (holds(item)) orders.push_back(m_order[item]);
                    }
                    const auto last =
                        orders.begin() + static_cast<std::ptrdiff_t>(kFuzzyLineBudget - looked - 1);
                    std::nth_element(orders.begin(), last, orders.end());
                    for (const Candidate& c : length.matches)
                        if (c.order <= *last) best.offer(c);
                    taken = 0;
                }
                looked += length.held;
                for (std::size_t c = 0; c < taken; ++c)
                    best.offer(length.matches[c]);
            }
            n += count;
        }
    }

    return resultsOf(best.take(), needle);
}

template <class Search>
QuickFindIndex::Candidate QuickFindIndex::substringAt(const Search& search, std::size_t item,
                                                      std::uint32_t length, std::size_t start,
                                                      std::size_t at) const {
    Candidate c{QuickFindRank::Substring, length, m_order[item], static_cast<std::uint32_t>(item),
                static_cast<std::uint32_t>(at)};
    // The first match that starts a word, if one does; else the first match.
    const std::uint8_t* const base = m_text.data();
    const std::size_t end = start + length;
    for (std::size_t from = at; from < end;) {
        if (!m_isWord[m_classOfByte[base[from - 1]]]) {
            c.rank = QuickFindRank::WordStart;
            c.at = static_cast<std::uint32_t>(from);
            break;
        }
        from += 1 + search.find(base + from + 1, end - from - 1);
    }
    return c;
}

namespace {

std::uint64_t classesOf(const std::vector<std::uint8_t>& needle) {
    std::uint64_t wanted = 0;
    for (const std::uint8_t k : needle)
        wanted |= std::uint64_t{1} << (k % 64);
    return wanted;
}

} // namespace

bool QuickFindIndex::holdTexts(const std::vector<std::uint8_t>& needle,
                               QuickFindNarrowing& narrowing) const {
    const std::size_t lengths = m_lengthStarts.size() - 1;
    const std::uint64_t wanted = classesOf(needle);
    const std::size_t m = needle.size();
    const std::uint8_t* const base = m_text.data();
    narrowing.m_items.clear();
    narrowing.m_held = false;
    narrowing.m_ends.assign(lengths, 0);
    narrowing.m_holding.assign(lengths, 0);
    std::size_t first = 0; // the first length the needle fits in
    while (first < lengths && m_runs[m_runsByLength[m_lengthStarts[first]]].length < m)
        ++first;
    if (first == lengths) {
        narrowing.m_held = true;
        return true;
    }
    // A look at a few thousand texts spread over the index first: when those that hold the
    // needle say that all that do are too many, or that so many hold its characters that the
    // fuzzy budget could end among those not held (every text would be searched then anyway),
    // the texts are not read. The look costs little beside a query, however large the index.
    const std::size_t kSampled = std::max<std::size_t>(1, count() / kHoldSamples);
    const std::size_t samples = (count() + kSampled - 1) / kSampled;
    // On all cores, as the query is: on one, the look would cost as much as the query.
    WorkPool& pool = WorkPool::shared();
    const std::size_t sampleParts = m_text.size() < kOneCoreBytes
                                        ? std::min<std::size_t>(samples, 1)
                                        : std::min(samples, pool.width());
    std::vector<std::pair<std::size_t, std::size_t>> sampledParts(sampleParts);
    pool.run(sampleParts, [&](std::size_t p) {
        auto& [inOrderCount, holdingCount] = sampledParts[p];
        const std::size_t to = std::min(count(), samples * (p + 1) / sampleParts * kSampled);
        std::size_t item = samples * p / sampleParts * kSampled;
        for (std::size_t r = item < to ? runOf(item) : 0; item < to; item += kSampled) {
            while (m_runs[r + 1].firstItem <= item)
                ++r;
            const Run& run = m_runs[r];
            if (run.length < m || (m_classes[item] & wanted) != wanted) continue;
            ++holdingCount;
            if (inOrder(base + startOf(item, run), run.length, needle.data(), m, m_classOfByte).all)
                ++inOrderCount;
        }
    });
    std::size_t sampled = 0;
    std::size_t sampledHolding = 0;
    for (const auto& [inOrderCount, holdingCount] : sampledParts) {
        sampled += inOrderCount;
        sampledHolding += holdingCount;
    }
    if (sampled * kSampled > kMostNarrowed || sampledHolding * kSampled > kFuzzyLineBudget) {
        narrowing.m_failedLength = m;
        return false;
    }
    // The runs from the first length on, by length, shared out among the cores in parts of
    // about as many texts each; each part finds its texts in run order.
    struct Share {
        std::size_t from = 0; // its runs, as places in m_runsByLength
        std::size_t to = 0;
        std::vector<std::pair<std::uint32_t, QuickFindNarrowing::Held>> found; // with lengths
        std::vector<std::uint32_t> holding;                                    // per length
    };
    const auto runSize = [&](std::size_t g) {
        const std::uint32_t r = m_runsByLength[g];
        return std::size_t{m_runs[r + 1].firstItem} - m_runs[r].firstItem;
    };
    const std::size_t from = m_lengthStarts[first];
    const std::size_t runs = m_runsByLength.size();
    std::size_t texts = 0;
    for (std::size_t g = from; g < runs; ++g)
        texts += runSize(g);
    const std::size_t partCount = texts * 16 < kOneCoreBytes ? 1 : pool.width() * 4;
    std::vector<Share> parts(partCount);
    {
        std::size_t g = from;
        std::size_t done = 0;
        for (std::size_t p = 0; p < partCount; ++p) {
            parts[p].from = g;
            const std::size_t goal = texts * (p + 1) / partCount;
            while (g < runs && done < goal)
                done += runSize(g++);
            parts[p].to = p + 1 == partCount ? runs : g;
        }
    }
    std::atomic<std::size_t> found{0};
    std::atomic<bool> tooMany{false};
    pool.run(partCount, [&](std::size_t p) {
        Share& part = parts[p];
        part.holding.assign(lengths, 0);
        std::size_t n = first;
        for (std::size_t g = part.from; g < part.to; ++g) {
            if (tooMany || found.load(std::memory_order_relaxed) > kMostNarrowed) return;
            while (m_lengthStarts[n + 1] <= g)
                ++n;
            const Run& run = m_runs[m_runsByLength[g]];
            const std::size_t last = m_runs[m_runsByLength[g] + 1].firstItem;
            std::uint32_t holding = 0;
            std::size_t held = 0;
            for (std::size_t item = run.firstItem; item < last; ++item) {
                // Too many found in all: the others' parts stop too.
                if ((item & 0xFF) == 0 &&
                    found.load(std::memory_order_relaxed) + held > kMostNarrowed) {
                    tooMany = true;
                    return;
                }
                if ((m_classes[item] & wanted) != wanted) continue;
                ++holding;
                const std::size_t start = startOf(item, run);
                if (!inOrder(base + start, run.length, needle.data(), m, m_classOfByte).all)
                    continue;
                part.found.push_back(
                    {static_cast<std::uint32_t>(n),
                     {static_cast<std::uint32_t>(item), static_cast<std::uint32_t>(start)}});
                ++held;
            }
            part.holding[n] += holding;
            found += held;
        }
    });
    if (tooMany || found > kMostNarrowed) {
        narrowing.m_failedLength = m;
        return false;
    }
    // Each length's texts from the parts in turn, then in library order.
    auto& items = narrowing.m_items;
    items.reserve(found);
    std::vector<std::size_t> next(partCount, 0);
    for (std::size_t n = 0; n < lengths; ++n) {
        const std::size_t begin = items.size();
        for (std::size_t p = 0; p < partCount; ++p) {
            const Share& part = parts[p];
            for (; next[p] < part.found.size() && part.found[next[p]].first == n; ++next[p])
                items.push_back(part.found[next[p]].second);
            narrowing.m_holding[n] += part.holding[n];
        }
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(begin), items.end(),
                  [&](const QuickFindNarrowing::Held& a, const QuickFindNarrowing::Held& b) {
                      return m_order[a.item] < m_order[b.item];
                  });
        narrowing.m_ends[n] = static_cast<std::uint32_t>(items.size());
    }
    narrowing.m_held = true;
    return true;
}

void QuickFindIndex::narrowTexts(const std::vector<std::uint8_t>& needle,
                                 QuickFindNarrowing& narrowing) const {
    const std::size_t m = needle.size();
    const std::uint8_t* const base = m_text.data();
    auto& items = narrowing.m_items;
    std::size_t kept = 0;
    std::size_t begin = 0;
    for (std::size_t n = 0; n < narrowing.m_ends.size(); ++n) {
        const std::size_t end = narrowing.m_ends[n];
        const std::uint32_t length = m_runs[m_runsByLength[m_lengthStarts[n]]].length;
        for (std::size_t i = begin; i < end; ++i)
            if (inOrder(base + items[i].start, length, needle.data(), m, m_classOfByte).all)
                items[kept++] = items[i];
        begin = end;
        narrowing.m_ends[n] = static_cast<std::uint32_t>(kept);
    }
    items.resize(kept);
}

std::optional<std::vector<QuickFindIndex::Candidate>>
QuickFindIndex::bestHeld(const std::vector<std::uint8_t>& needle, std::size_t maxResults,
                         QuickFindNarrowing& narrowing) const {
    const std::size_t m = needle.size();
    const NeedleSearch search(needle, m_classOfByte);
    const std::uint8_t* const base = m_text.data();
    const auto& items = narrowing.m_items;
    const std::size_t lengths = narrowing.m_ends.size();
    const auto beginOf = [&](std::size_t n) { return n == 0 ? 0 : narrowing.m_ends[n - 1]; };
    BestCandidates best(maxResults);
    // Prefix, word start and substring matches: each held text whose text holds the needle.
    for (std::size_t n = 0; n < lengths; ++n) {
        const std::uint32_t length = m_runs[m_runsByLength[m_lengthStarts[n]]].length;
        for (std::size_t i = beginOf(n); i < narrowing.m_ends[n]; ++i) {
            const auto [item, start] = items[i];
            const std::size_t at = search.find(base + start, length);
            if (at == length) continue;
            if (at == 0)
                best.offer({QuickFindRank::Prefix, length, m_order[item], item, start});
            else
                best.offer(substringAt(search, item, length, start, start + at));
        }
    }
    if (best.full() || m < 2) return best.take();

    // Fuzzy matches, shortest text first, in at most kFuzzyLineBudget texts holding every
    // character, as a query of every text looks for them. How many texts of a length hold them
    // is known not to be more than a number: where that does not tell that the budget is not
    // used up, every text is searched instead.
    const std::vector<std::uint32_t> found = best.items();
    std::size_t looked = 0; // how many texts holding them were looked at, at most
    std::size_t first = 0;
    while (first < lengths && m_runs[m_runsByLength[m_lengthStarts[first]]].length < m)
        ++first;
    for (std::size_t n = first; n < lengths && !best.full(); ++n) {
        looked += narrowing.m_holding[n];
        if (looked > kFuzzyLineBudget) return std::nullopt;
        const std::uint32_t length = m_runs[m_runsByLength[m_lengthStarts[n]]].length;
        for (std::size_t i = beginOf(n); i < narrowing.m_ends[n]; ++i) {
            const auto [item, start] = items[i];
            if (std::binary_search(found.begin(), found.end(), item)) continue;
            const InOrder in = inOrder(base + start, length, needle.data(), m, m_classOfByte);
            best.offer({QuickFindRank::Fuzzy, length, m_order[item], item,
                        static_cast<std::uint32_t>(start + in.first)});
        }
    }
    return best.take();
}

std::vector<QuickFindResult>
QuickFindIndex::resultsOf(const std::vector<Candidate>& candidates,
                          const std::vector<std::uint8_t>& needle) const {
    // The results of the best candidates, their matched characters found again.
    std::vector<QuickFindResult> results;
    results.reserve(candidates.size());
    std::vector<std::uint8_t> folded;
    for (const Candidate& c : candidates) {
        const std::size_t start = startOf(c.item, m_runs[runOf(c.item)]);
        std::vector<std::size_t> positions;
        positions.reserve(needle.size());
        if (c.rank == QuickFindRank::Fuzzy) {
            folded.resize(c.length);
            for (std::size_t p = 0; p < c.length; ++p)
                folded[p] = m_classOfByte[m_text[start + p]];
            positions =
                bestFuzzyPositions(folded.data(), c.length, needle.data(), needle.size(), m_isWord);
        } else {
            for (std::size_t j = 0; j < needle.size(); ++j)
                positions.push_back(c.at - start + j);
        }
        results.push_back(resultOf(c.item, c.rank, std::move(positions)));
    }
    return results;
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
    const NeedleSearch search(needle, m_classOfByte);
    const bool endsInWord = m_isWord[needle.back()];
    const auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; };
    // The texts that start with the word's first character, none shorter than the word; each
    // run in library order.
    std::optional<std::uint32_t> first; // its place in library order
    std::size_t firstItem = 0;
    for (std::size_t r = m_runsOfClass[needle[0]]; r < m_runsOfClass[needle[0] + 1u]; ++r) {
        const Run& run = m_runs[r];
        if (run.length < m) continue;
        for (std::size_t item = run.firstItem; item < m_runs[r + 1].firstItem; ++item) {
            if (first && m_order[item] > *first) break;
            const std::size_t start = startOf(item, run);
            if (!search.at(m_text.data() + start)) continue;
            if (run.length > m) {
                if (sourceOf(item).target.kind != QuickFindTarget::Kind::ListLine) continue;
                const std::uint8_t after = m_text[start + m];
                const bool ends =
                    endsInWord ? !m_isWord[m_classOfByte[after]] : isBlank(m_table[after]);
                if (!ends) continue;
            }
            first = m_order[item];
            firstItem = item;
            break;
        }
    }
    if (!first) return std::nullopt;
    std::vector<std::size_t> positions(m);
    for (std::size_t j = 0; j < m; ++j)
        positions[j] = j;
    return resultOf(firstItem, QuickFindRank::Prefix, std::move(positions));
}

const QuickFindIndex::Source& QuickFindIndex::sourceOf(std::size_t item) const {
    const std::uint32_t order = m_order[item];
    const auto next =
        std::upper_bound(m_sources.begin(), m_sources.end(), order,
                         [](std::uint32_t o, const Source& source) { return o < source.first; });
    return *(next - 1);
}

QuickFindTarget QuickFindIndex::targetOf(std::size_t item) const {
    QuickFindTarget target = sourceOf(item).target;
    target.line += m_lineAfter[m_order[item]];
    return target;
}

std::size_t QuickFindIndex::heldBytes() const {
    const auto of = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
    std::size_t bytes = sizeof(*this) + of(m_classOf) + of(m_text) + of(m_runs) +
                        of(m_runsByLength) + of(m_lengthStarts) + of(m_order) + of(m_classes) +
                        of(m_sources) + of(m_lineAfter) + of(m_wheres) + of(m_guides) + of(m_parts);
    for (const std::u16string& where : m_wheres)
        bytes += where.capacity() * sizeof(char16_t);
    for (const LibraryGuide& guide : m_guides)
        bytes += guide.path.capacity() + guide.title.capacity() * sizeof(char16_t);
    for (const Part& part : m_parts)
        bytes += part.index->heldBytes() + of(part.guides);
    return bytes;
}

std::size_t QuickFindIndex::textCharacters() const {
    std::size_t characters = m_text.size();
    for (const Part& part : m_parts)
        characters += part.index->textCharacters();
    return characters;
}

QuickFindResult QuickFindIndex::resultOf(std::size_t item, QuickFindRank rank,
                                         std::vector<std::size_t> positions) const {
    const Source& source = sourceOf(item);
    QuickFindResult result;
    const Run& run = m_runs[runOf(item)];
    const auto text = m_text.begin() + static_cast<std::ptrdiff_t>(startOf(item, run));
    result.text.resize(run.length);
    std::transform(text, text + run.length, result.text.begin(),
                   [this](std::uint8_t b) { return m_table[b]; });
    result.guideIndex = source.guide;
    result.where = m_wheres[source.where];
    result.target = targetOf(item);
    result.rank = rank;
    result.positions = std::move(positions);
    return result;
}

} // namespace quillo
