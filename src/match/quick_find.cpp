#include "match/quick_find.h"

#include "guide/byte_source.h"
#include "guide/decode.h"
#include "guide/guide_walk.h"
#include "guide/ng_file.h"
#include "guide/record_layout.h"
#include "match/entry_location.h"
#include "match/matcher.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>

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

// A menu text as shown: its accelerator marks dropped.
std::u16string withoutAccelerators(const std::u16string& text) {
    std::u16string shown;
    shown.reserve(text.size());
    for (const char16_t c : text)
        if (c != u'&') shown += c;
    return shown;
}

// The whole file, or nothing when it cannot be read.
std::vector<std::uint8_t> readWhole(const std::string& path) {
    auto opened = openFileSource(path);
    auto* source = std::get_if<std::unique_ptr<ByteSource>>(&opened);
    if (!source) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((*source)->size()));
    bytes.resize((*source)->readAt(0, bytes));
    return bytes;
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
    std::size_t size() const { return m_heap.size(); }
    bool full() const { return m_heap.size() == m_limit; }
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

} // namespace

// Reads the guides into an index.
class QuickFindIndex::Builder final {
public:
    Builder(QuickFindIndex& index, const CodePageTable& table, std::stop_token stop)
        : m_index(index), m_table(table), m_stop(std::move(stop)) {}

    // Gives every character of the code page its case class.
    void classifyCharacters() {
        m_index.m_classOf.assign(kCharacters, 0);
        const auto word = Matcher::compile(u"\\w", {PatternSyntax::Regex, true, false});
        const auto* wordMatcher = std::get_if<Matcher>(&word);
        std::uint8_t classes = 0;
        for (std::size_t b = 0; b < m_table.size(); ++b) {
            const char16_t c = m_table[b];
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
    }

    // Adds the guide at `guide`; false when the build was stopped in it.
    bool addGuide(std::size_t guide) {
        m_guide = guide;
        m_wheres.clear();
        NgFile ng = NgFile::opened(m_index.m_guides[guide].path, &m_table);
        if (ng.error()) return true;
        m_ng = &ng;
        addMenus();
        const std::vector<std::uint8_t> bytes = readWhole(ng.path());
        const Bytes file(bytes.data(), bytes.size());
        bool stopped = false;
        RecordLayout record;
        walkGuideOffsets(ng, [&](std::int32_t offset, std::vector<std::int32_t>& links) {
            if (m_stop.stop_requested()) {
                stopped = true;
                return false;
            }
            if (readRecordLayout(file, offset, record)) {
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
            add(withoutAccelerators(all[m].title), whereIn(menu, 0),
                {QuickFindTarget::Kind::Menu, menu, 0, m_ng->menuItemOffset(menu, 1), 0});
            for (std::size_t i = 0; i < all[m].items.size(); ++i) {
                const int item = static_cast<int>(i + 1);
                add(withoutAccelerators(all[m].items[i]), whereIn(menu, item),
                    {QuickFindTarget::Kind::MenuItem, menu, item, m_ng->menuItemOffset(menu, item),
                     0});
            }
        }
    }

    // The items of the list at `offset`, decoded from its stored strings.
    void addList(std::int32_t offset, const RecordLayout& record) {
        const std::uint32_t where = whereIn(record.menu, record.menuItem);
        const std::size_t count = record.firstString / 6;
        std::size_t q = record.firstString;
        for (std::size_t i = 0; i < count; ++i) {
            if (q >= record.body.size()) break; // the strings that follow are empty
            const Bytes string = record.body.subspan(q);
            m_line.assign(decodedLength(string, StringKind::Text), u' ');
            decodeInto(string, StringKind::Text, m_table, m_line.data());
            add(m_line, where, listLine(record.menu, record.menuItem, offset, i));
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

    void add(std::u16string_view text, std::uint32_t where, const QuickFindTarget& target) {
        const std::u16string_view shown = trimmedText(text);
        if (shown.empty()) return;
        // Positions are 32 bits wide: a library too large for them is cut short.
        if (m_index.m_shown.size() + shown.size() + 1 > std::numeric_limits<std::uint32_t>::max())
            return;
        Item item;
        item.start = static_cast<std::uint32_t>(m_index.m_shown.size());
        item.length = static_cast<std::uint32_t>(shown.size());
        item.guide = static_cast<std::uint32_t>(m_guide);
        item.where = where;
        item.target = target;
        m_index.m_items.push_back(item);
        m_index.m_shown.append(shown);
        m_index.m_shown.push_back(0);
        for (const char16_t c : shown) {
            const std::uint8_t k = m_index.m_classOf[c];
            m_index.m_folded.push_back(k ? k : kForeign);
        }
        m_index.m_folded.push_back(0);
    }

    QuickFindIndex& m_index;
    const CodePageTable& m_table;
    std::stop_token m_stop;
    std::size_t m_guide = 0;
    const NgFile* m_ng = nullptr;
    std::map<std::pair<int, int>, std::uint32_t> m_wheres; // of the guide being read
    std::u16string m_line;
};

QuickFindIndex::QuickFindIndex() : m_classOf(kCharacters, 0) {}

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
    m_folded.shrink_to_fit();
    m_shown.shrink_to_fit();
    m_items.shrink_to_fit();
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

std::vector<QuickFindResult> QuickFindIndex::query(std::u16string_view text,
                                                   std::size_t maxResults) const {
    std::vector<std::uint8_t> needle;
    if (text.empty() || maxResults == 0 || m_items.empty() || !foldQuery(text, needle)) return {};
    const std::uint8_t* const base = m_folded.data();
    const std::size_t size = m_folded.size();
    const std::size_t m = needle.size();
    BestCandidates best(maxResults);

    // The item that holds position `at`, moving on from `item`: positions only grow.
    const auto itemAt = [this](std::size_t at, std::size_t item) {
        while (item + 1 < m_items.size() && m_items[item + 1].start <= at)
            ++item;
        return item;
    };

    // Prefix, word start and substring in one pass over all texts. No text holds a 0 and the
    // needle holds none, so a match never runs from one text into the next.
    std::size_t item = 0;
    for (std::size_t pos = 0; pos < size;) {
        const void* hit = ::memmem(base + pos, size - pos, needle.data(), m);
        if (!hit) break;
        const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - base);
        item = itemAt(at, item);
        const Item& it = m_items[item];
        const std::size_t end = it.start + it.length;
        Candidate c{QuickFindRank::Substring, it.length, static_cast<std::uint32_t>(item),
                    static_cast<std::uint32_t>(at)};
        if (at == it.start) {
            c.rank = QuickFindRank::Prefix;
        } else {
            // The first match that starts a word, if one does; else the first match.
            for (std::size_t from = at; from + m <= end;) {
                if (!m_isWord[base[from - 1]]) {
                    c.rank = QuickFindRank::WordStart;
                    c.at = static_cast<std::uint32_t>(from);
                    break;
                }
                const void* next = ::memmem(base + from + 1, end - from - 1, needle.data(), m);
                if (!next) break;
                from = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - base);
            }
        }
        best.offer(c);
        pos = end + 1;
    }

    // Fuzzy matches, in texts that hold no substring match (those found are all there are,
    // as fewer than maxResults were found): the needle's characters in order, each as early
    // as it comes.
    if (!best.full() && m > 1) {
        const std::vector<std::uint32_t> found = best.items();
        std::size_t budget = kFuzzyLineBudget;
        item = 0;
        for (std::size_t pos = 0; pos < size && budget > 0; --budget) {
            const void* hit = std::memchr(base + pos, needle[0], size - pos);
            if (!hit) break;
            const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - base);
            item = itemAt(at, item);
            const Item& it = m_items[item];
            const std::size_t end = it.start + it.length;
            pos = end + 1;
            std::size_t p = at + 1;
            bool all = true;
            for (std::size_t j = 1; j < m && all; ++j) {
                const void* next = std::memchr(base + p, needle[j], end - p);
                all = next != nullptr;
                if (all)
                    p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - base) + 1;
            }
            if (!all || std::binary_search(found.begin(), found.end(), item)) continue;
            best.offer({QuickFindRank::Fuzzy, it.length, static_cast<std::uint32_t>(item),
                        static_cast<std::uint32_t>(at)});
        }
    }

    std::vector<QuickFindResult> results;
    for (const Candidate& c : best.take()) {
        const Item& it = m_items[c.item];
        std::vector<std::size_t> positions;
        positions.reserve(m);
        if (c.rank == QuickFindRank::Fuzzy) {
            const std::size_t end = it.start + it.length;
            std::size_t p = c.at;
            for (std::size_t j = 0; j < m; ++j) {
                p = static_cast<std::size_t>(
                    static_cast<const std::uint8_t*>(std::memchr(base + p, needle[j], end - p)) -
                    base);
                positions.push_back(p - it.start);
                ++p;
            }
        } else {
            for (std::size_t j = 0; j < m; ++j)
                positions.push_back(c.at - it.start + j);
        }
        results.push_back(resultOf(c.item, c.rank, std::move(positions)));
    }
    return results;
}

QuickFindResult QuickFindIndex::resultOf(std::size_t item, QuickFindRank rank,
                                         std::vector<std::size_t> positions) const {
    const Item& it = m_items[item];
    QuickFindResult result;
    result.text = m_shown.substr(it.start, it.length);
    result.guide = it.guide;
    result.where = m_wheres[it.where];
    result.target = it.target;
    result.rank = rank;
    result.positions = std::move(positions);
    return result;
}

} // namespace quillo
