// The whole-guide search on stored bytes finds what a walk that decodes every entry finds: the
// same hit, the same entries visited, the same polls, on random guides with escapes, blank runs
// inside words, lists that lead back, damaged records and several code pages.
#include "guide/guide_walk.h"
#include "guide/oem.h"
#include "search/global_find.h"
#include "support/random_guide.h"
#include "support/real_guides.h"

#include <QStringMatcher>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillo {
namespace {

using namespace testing;

// The walk as it was before the stored bytes were read: every entry it visits is decoded and
// searched. What GlobalFind gives is compared with it.
class DecodingWalk final {
public:
    DecodingWalk(const NgFile& ng, const Needle& needle, bool shortOnly, std::function<bool()> poll)
        : m_ng(ng), m_needle(needle), m_shortOnly(shortOnly), m_poll(std::move(poll)) {}

    SearchResult searchAllMenus() {
        const auto& menus = m_ng.menus();
        if (!menus) return {};
        for (std::size_t m = 0; m < menus->size(); ++m) {
            for (std::size_t j = 0; j < (*menus)[m].items.size(); ++j) {
                const int mi = static_cast<int>(m + 1), ji = static_cast<int>(j + 1);
                if (m_ng.menuItemOffset(mi, ji) >= kFirstRecord) {
                    const SearchResult r = searchFrom(m_ng.menuItemEntry(mi, ji));
                    if (r.found()) return r;
                }
                if (m_stop) return {};
            }
        }
        return {};
    }

    SearchResult searchFrom(const NgEntry& entry) {
        std::vector<PendingList> lists;
        if (const SearchResult r = searchEntry(entry, lists); r.found() || m_stop) return r;
        while (!lists.empty()) {
            PendingList& list = lists.back();
            if (list.next == list.targets.size()) {
                lists.pop_back();
                continue;
            }
            const std::int32_t target = list.targets[list.next++];
            if (target >= kFirstRecord && !m_visited.count(target)) {
                const SearchResult r = searchEntry(m_ng.entryAt(target), lists);
                if (r.found()) return r;
            }
            if (m_stop) return {};
        }
        return {};
    }

    std::size_t visited() const { return m_visited.size(); }

private:
    struct PendingList {
        std::vector<std::int32_t> targets;
        std::size_t next = 0;
    };

    SearchResult searchEntry(const NgEntry& entry, std::vector<PendingList>& lists) {
        if (!m_visited.insert(entry.offset()).second) return {};
        if (m_shortOnly && !entry.isShort()) return {};
        if (m_stop) return {};
        if (m_poll && m_poll()) {
            m_stop = true;
            return {};
        }
        int pos = 0;
        if (entry.isShort()) {
            if (const int k = findNext(entry.items(), m_needle, pos); k > 0)
                return {entry.offset(), k};
            lists.push_back({entry.itemOffsets(), 0});
        } else if (const int at = findNext(entry.text(), m_needle, pos); at >= 0) {
            return {entry.offset(), at};
        }
        return {};
    }

    const NgFile& m_ng;
    const Needle& m_needle;
    bool m_shortOnly;
    std::function<bool()> m_poll;
    bool m_stop = false;
    std::unordered_set<std::int32_t> m_visited;
};

/// A needle: a piece of what an entry of the guide shows (a text's piece may run over a
/// line break), often in another case, or a few characters of the kinds the lines hold.
QString randomNeedle(RandomGuide& random, const NgFile& ng) {
    if (random.pick(0, 1) == 0) {
        const NgEntry entry =
            ng.entryAt(random.entryOffset(random.pick(0, random.entryCount() - 1)));
        std::u16string shown = entry.text();
        if (entry.isShort() && !entry.items().empty())
            shown = entry.items()[static_cast<std::size_t>(
                random.pick(0, static_cast<int>(entry.items().size()) - 1))];
        if (!shown.empty()) {
            const auto from =
                static_cast<std::size_t>(random.pick(0, static_cast<int>(shown.size()) - 1));
            const auto length = static_cast<std::size_t>(random.pick(1, 8));
            QString piece = QString::fromStdU16String(shown.substr(from, length));
            switch (random.pick(0, 3)) {
            case 0:
                return piece.toUpper();
            case 1:
                return piece.toLower();
            default:
                return piece;
            }
        }
    }
    static const char16_t* const pieces[] = {
        u"ab",     u"Ab",     u"a b",        u"a  b",   u"c_d",    u"x",      u"^",
        u"^b",     u"b a",    u"\u00fc",     u"\u00dc", u"k",      u"\u212a", u"\u017f",
        u"S",      u"\r\n",   u"\r",         u"b\r\na", u" ",      u"\u00df", u"\u0130",
        u"\u044f", u"\u042f", u"\U00010437", u"zz",     u"\u00e9", u"\u00c9", u"1"};
    constexpr int kLast = static_cast<int>(std::size(pieces)) - 1;
    QString out = QString::fromUtf16(pieces[random.pick(0, kLast)]);
    if (random.pick(0, 2) == 0) out += QString::fromUtf16(pieces[random.pick(0, kLast)]);
    return out;
}

struct Outcome {
    SearchResult result;
    std::size_t visited = 0;
    int polls = 0;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{hit " << o.result.offset << ":" << o.result.position << ", visited "
               << o.visited << ", polls " << o.polls << "}";
}

// One walk of `Walk` over the menus (or from `start`), stopped at poll `stopAt` (0: never).
template <class Walk>
Outcome walk(const NgFile& ng, const Needle& needle, bool shortOnly, int stopAt,
             const NgEntry* start = nullptr) {
    Outcome o;
    Walk w(ng, needle, shortOnly, [&] { return ++o.polls == stopAt; });
    o.result = start ? w.searchFrom(*start) : w.searchAllMenus();
    o.visited = w.visited();
    return o;
}

TEST(GlobalFindStored, FindsWhatDecodingEveryEntryFinds) {
    std::size_t hits = 0, textHits = 0, stops = 0, walks = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        RandomGuide random(seed);
        const auto bytes = random.build();
        // latin1() shows bytes 0x0D and 0x0A as line breaks and the terminator as U+0000.
        const CodePageTable* tables[] = {codePageTable(437), codePageTable(850), codePageTable(866),
                                         &latin1()};
        const CodePageTable* table = tables[seed % 4];
        NgFile ng = NgFile::fromBytes(bytes, table);
        ASSERT_TRUE(ng.open());
        ASSERT_FALSE(ng.storedBytes().empty());
        for (int p = 0; p < 16; ++p) {
            const Needle needle(randomNeedle(random, ng));
            const bool shortOnly = random.pick(0, 2) == 0;
            const auto context = [&] {
                return "seed " + std::to_string(seed) + " needle " + std::to_string(p) + " \"" +
                       needle.text().toStdString() + "\"" + (shortOnly ? " short only" : "");
            };
            const Outcome decoded = walk<DecodingWalk>(ng, needle, shortOnly, 0);
            ASSERT_EQ(walk<GlobalFind>(ng, needle, shortOnly, 0), decoded) << context();
            ++walks;
            if (decoded.result.found()) {
                ++hits;
                if (!ng.entryAt(decoded.result.offset).isShort()) ++textHits;
            }
            // Cancel at some poll of the walk: it ends there in both, with what it had found.
            if (decoded.polls > 0) {
                const int stopAt = random.pick(1, decoded.polls);
                ASSERT_EQ(walk<GlobalFind>(ng, needle, shortOnly, stopAt),
                          walk<DecodingWalk>(ng, needle, shortOnly, stopAt))
                    << context() << " stopped at poll " << stopAt;
                ++stops;
            }
            // From one entry, or from any offset, as a search from an open list does.
            const NgEntry start = ng.entryAt(
                random.pick(0, 1) ? random.entryOffset(random.pick(0, random.entryCount() - 1))
                                  : random.pick(kFirstRecord, static_cast<int>(bytes.size())));
            ASSERT_EQ(walk<GlobalFind>(ng, needle, shortOnly, 0, &start),
                      walk<DecodingWalk>(ng, needle, shortOnly, 0, &start))
                << context() << " from " << start.offset();
        }
    }
    // The needles are such that many of them are found, in lists and in texts, and walks are
    // stopped: the comparison is not of empty results.
    EXPECT_GT(hits, walks / 4);
    EXPECT_GT(textHits, walks / 8);
    EXPECT_GT(stops, walks / 2);
}

// Every real guide of the shared folder, with needles cut from what its entries show, in
// another case now and then, and one that no guide holds.
TEST(GlobalFindStored, RealGuidesGiveWhatDecodingEveryEntryGives) {
    const std::vector<std::filesystem::path> guides = realGuides();
    std::size_t hits = 0, walks = 0;
    std::mt19937 rng(13);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    for (const auto& path : guides) {
        NgFile ng = NgFile::probe(path.string());
        if (ng.error() || !ng.open()) continue;
        std::vector<std::u16string> shown;
        walkGuide(ng, [&](const NgEntry& entry) {
            if (entry.isShort()) {
                for (const std::u16string_view item : entry.items())
                    shown.emplace_back(item);
            } else if (!entry.text().empty()) {
                shown.push_back(entry.text());
            }
        });
        if (shown.empty()) continue;
        for (int n = 0; n < 30; ++n) {
            const std::u16string& from = shown[pick(shown.size())];
            QString piece = n == 0 ? QStringLiteral("quillo-absent-text")
                                   : QString::fromStdU16String(from.substr(
                                         from.empty() ? 0 : pick(from.size()), 1 + pick(12)));
            if (n % 3 == 1) piece = piece.toUpper();
            const Needle needle(piece);
            for (const bool shortOnly : {false, true}) {
                const Outcome decoded = walk<DecodingWalk>(ng, needle, shortOnly, 0);
                ASSERT_EQ(walk<GlobalFind>(ng, needle, shortOnly, 0), decoded)
                    << path << " \"" << piece.toStdString() << "\""
                    << (shortOnly ? " short only" : "");
                hits += decoded.result.found();
                ++walks;
            }
        }
    }
    if (walks == 0) GTEST_SKIP() << "no guide in " << QUILLO_SHARED_GUIDES;
    EXPECT_GT(hits, walks / 3);
}

// The poll lets events through, and one of them may close the guide: the walk then reads no
// stored byte again, and finds nothing in the entries the closed guide gives.
TEST(GlobalFindStored, GuideClosedWhileThePollRuns) {
    RandomGuide random(7);
    const auto bytes = random.build();
    const Needle needle(QStringLiteral("a"));
    // Open, the walk finds the needle at its last poll.
    NgFile open = NgFile::fromBytes(bytes);
    ASSERT_TRUE(open.open());
    const Outcome found = walk<GlobalFind>(open, needle, false, 0);
    ASSERT_TRUE(found.result.found());
    for (int closeAt = 1; closeAt <= found.polls; ++closeAt) {
        NgFile ng = NgFile::fromBytes(bytes);
        ASSERT_TRUE(ng.open());
        int polls = 0;
        GlobalFind closing(ng, needle, false, [&] {
            if (++polls == closeAt) ng.close();
            return false;
        });
        EXPECT_EQ(closing.searchAllMenus(), SearchResult{}) << closeAt;
        EXPECT_TRUE(ng.storedBytes().empty());
    }
}

// Two characters match as the needle's matcher finds them when their compared forms are equal:
// every character of the tables and a few more against every character of the tables.
TEST(GlobalFindStored, CharactersMatchWhenTheirComparedFormsAreEqual) {
    std::u16string needles = u"\u212a\u017f\u0130\u0131\u1e9e\u03c2\u00b5\U00010437\r\n";
    needles += {char16_t{0xd801}, char16_t{0xdc37}}; // each half of a pair alone
    std::vector<const CodePageTable*> tables = {&latin1()};
    for (const int number : supportedCodePages())
        tables.push_back(codePageTable(number));
    std::u16string shown;
    for (const CodePageTable* table : tables)
        for (std::size_t b = 0; b < 256; ++b)
            shown += (*table)[b];
    needles += shown;
    std::size_t matches = 0;
    for (const char16_t n : needles) {
        const QStringMatcher matcher(QString(QChar(n)), Qt::CaseInsensitive);
        for (const char16_t c : shown) {
            const bool match = matcher.indexIn(QStringView(&c, 1)) == 0;
            ASSERT_EQ(Needle::comparedForm(n) == Needle::comparedForm(c), match)
                << std::hex << int(n) << " against " << int(c);
            matches += match && n != c;
        }
    }
    EXPECT_GT(matches, 1000U); // case pairs, not only characters matching themselves
}

} // namespace
} // namespace quillo
