// Quick find: what the index holds, how results are ranked and marked, stopping its build.
#include "guide-writer/guide_writer.h"
#include "match/quick_find.h"
#include "support/code_page_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <map>
#include <random>
#include <stop_token>
#include <tuple>
#include <utility>

namespace quillo {
namespace {

using namespace testing;

// A guide "Web" with a menu "Styles" whose items lead to two lists, and a guide "Second".
struct Library {
    // The paths in guides lead into this directory, so a Library must stay alive while an index is
    // being built from it.
    TempDir dir;
    std::vector<LibraryGuide> guides;
    std::int32_t colours = 0; // the offsets of the lists
    std::int32_t boxes = 0;
    std::int32_t secondList = 0;

    Library() {
        GuideWriter web;
        web.title = "Web";
        std::vector<Link> lines;
        for (const char* text : {"background-clip", "background", "clip-path", "border-background",
                                 "feedback", "big cup", "BACKSPACE", "black track", "\x90lan vital",
                                 "co^Blou^Br", "  padded  ", "", "x\xD1y"})
            lines.push_back({text, Target::none()});
        const int first = web.addShort(std::move(lines));
        const int second = web.addShort({{"margin", Target::none()}});
        // Counted from 0 here but from 1 in the expected targets: "margin", in this list, is
        // expected at menu 1, item 2.
        web.entry(second).menuItem = 1;
        web.addMenu(
            {"&Styles", {{"Colours", Target::to(first)}, {"Bo&xes", Target::to(second)}}, {}, {}});
        // Results name a list by its offset in the guide file, not by the number the writer
        // returned, so the offsets are kept for the expected targets.
        colours = web.offsetOf(first);
        boxes = web.offsetOf(second);

        GuideWriter other;
        other.title = "Second";
        const int list = other.addShort({{"background", Target::none()}});
        other.addMenu({"Other", {{"List", Target::to(list)}}, {}, {}});
        secondList = other.offsetOf(list);

        guides.push_back({dir.write("web.ng", web.build()), u"Web"});
        // Nothing is written under this name, and the next guide is seven bytes of plain text.
        // Both stay in the vector, so "Second" is guide 3 in the results although it is the second
        // one that can be read.
        guides.push_back({dir.path("missing.ng"), u"Missing"});
        guides.push_back({dir.write("text.ng", {'n', 'o', 't', ' ', 'a', ' ', 'g'}), u"Text"});
        guides.push_back({dir.write("second.ng", other.build()), u"Second"});
    }
};

using Rank = QuickFindRank;

// Compares text and rank in the order the query returns them. Targets, places and matched
// positions are left to the next test.
TEST(QuickFind, RanksPrefixThenWordStartThenSubstringThenFuzzy) {
    const Library library;
    const QuickFindIndex index(library.guides);
    // Two of the four guides cannot be read, and the build still counts as complete.
    EXPECT_TRUE(index.complete());
    const struct {
        std::u16string query;
        std::vector<std::pair<std::u16string, Rank>> results;
    } cases[] = {
        // Shorter first within a rank, then library order (the two "background").
        {u"back",
         {{u"BACKSPACE", Rank::Prefix},
          {u"background", Rank::Prefix},
          {u"background", Rank::Prefix},
          {u"background-clip", Rank::Prefix},
          {u"border-background", Rank::WordStart},
          {u"feedback", Rank::Substring},
          {u"black track", Rank::Fuzzy}}},
        {u"bgcp", {{u"big cup", Rank::Fuzzy}, {u"background-clip", Rank::Fuzzy}}},
        {u"BaCkGrOuNd-", {{u"background-clip", Rank::Prefix}}},
        // By rank before length.
        {u"ip",
         {{u"clip-path", Rank::Substring},
          {u"background-clip", Rank::Substring},
          {u"big cup", Rank::Fuzzy}}},
        {u"clip", {{u"clip-path", Rank::Prefix}, {u"background-clip", Rank::WordStart}}},
        // Accents through the code page (0x90 is \u00c9), either case; escapes and blanks as
        // shown.
        {u"\u00e9LAN", {{u"\u00c9lan vital", Rank::Prefix}}},
        {u"vital", {{u"\u00c9lan vital", Rank::WordStart}}},
        {u"colour", {{u"colour", Rank::Prefix}, {u"Colours", Rank::Prefix}}},
        {u"padded", {{u"padded", Rank::Prefix}}},
        // Menu prompts, their accelerator marks dropped.
        {u"STY", {{u"Styles", Rank::Prefix}}},
        {u"box", {{u"Boxes", Rank::Prefix}}},
        {u"", {}},
        {u"zebra", {}},
        {u"\u4e00", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::u16string, Rank>> results;
        // 50 is more than the 19 texts of the index, so no expected list is cut short by the
        // limit.
        for (const auto& r : index.query(c.query, 50))
            results.emplace_back(r.text, r.rank);
        // Narrowing the query to char garbles anything beyond Latin-1, which matters little
        // because the string is just the failure message.
        EXPECT_EQ(results, c.results) << std::string(c.query.begin(), c.query.end());
    }
}

TEST(QuickFind, ResultsTellWhatToOpenWhereItBelongsAndWhatMatched) {
    const Library library;
    const QuickFindIndex index(library.guides);
    using Kind = QuickFindTarget::Kind;
    const std::u16string colours = u"Web \u00bb Styles \u00bb Colours";
    const std::u16string boxes = u"Web \u00bb Styles \u00bb Boxes";
    const struct {
        std::u16string query;
        std::size_t maxResults;
        std::vector<QuickFindResult> results;
    } cases[] = {
        {u"bgcp",
         2,
         {{u"big cup",
           0,
           colours,
           {Kind::ListLine, 1, 1, library.colours, 6},
           Rank::Fuzzy,
           {0, 2, 4, 6}},
          {u"background-clip",
           0,
           colours,
           {Kind::ListLine, 1, 1, library.colours, 1},
           Rank::Fuzzy,
           {0, 4, 11, 14}}}},
        {u"backg",
         2,
         {{u"background",
           0,
           colours,
           {Kind::ListLine, 1, 1, library.colours, 2},
           Rank::Prefix,
           {0, 1, 2, 3, 4}},
          {u"background",
           3,
           u"Second \u00bb Other \u00bb List",
           {Kind::ListLine, 1, 1, library.secondList, 1},
           Rank::Prefix,
           {0, 1, 2, 3, 4}}}},
        // Lines keep their numbers in their list, past a line that holds nothing to find.
        {u"padded",
         1,
         {{u"padded",
           0,
           colours,
           {Kind::ListLine, 1, 1, library.colours, 11},
           Rank::Prefix,
           {0, 1, 2, 3, 4, 5}}}},
        {u"x\u2564y",
         1,
         {{u"x\u2564y",
           0,
           colours,
           {Kind::ListLine, 1, 1, library.colours, 13},
           Rank::Prefix,
           {0, 1, 2}}}},
        {u"gin",
         1,
         {{u"margin",
           0,
           boxes,
           {Kind::ListLine, 1, 2, library.boxes, 1},
           Rank::Substring,
           {3, 4, 5}}}},
        {u"les",
         1,
         {{u"Styles",
           0,
           u"Web \u00bb Styles",
           {Kind::Menu, 1, 0, library.colours, 0},
           Rank::Substring,
           {3, 4, 5}}}},
        {u"xes",
         1,
         {{u"Boxes",
           0,
           boxes,
           {Kind::MenuItem, 1, 2, library.boxes, 0},
           Rank::Substring,
           {2, 3, 4}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.query(c.query, c.maxResults), c.results)
            << std::string(c.query.begin(), c.query.end());
    // The two guides that could not be read gave nothing; their places stay.
    EXPECT_EQ(index.guides(), library.guides);
    EXPECT_EQ(index.size(), 19U);
}

// A fuzzy result marks the characters the ranking values, not the first that match: a run of
// consecutive characters before scattered ones, then characters that start words, then the
// leftmost of equals.
TEST(QuickFind, FuzzyMarksThePlacingTheRankingValues) {
    TempDir dir;
    GuideWriter w;
    w.title = "Marks";
    const struct {
        std::string text;
        std::u16string query;
        std::vector<std::size_t> marked;
    } cases[] = {
        // The run "Fh" of "2Fh", not the "F" and "h" of "Flush".
        {"Flush via 2Fh x", u"fhx", {11, 12, 14}},
        // Two word starts rather than two letters inside words.
        {"xfxb foo bar", u"fb", {5, 9}},
        // One run fewer outweighs a word start.
        {"a b xbc", u"abc", {0, 5, 6}},
        // Runs that start words: the "st" of "status", not the one inside "best".
        {"get the best status", u"gest", {0, 1, 13, 14}},
        // Equal placings: the leftmost.
        {"a1d a2d", u"ad", {0, 2}},
        // Case does not matter; the first character starts its run at a word start.
        {"Open Device Driver", u"odd", {0, 5, 12}},
    };
    std::vector<Link> lines;
    for (const auto& c : cases)
        lines.push_back({c.text, Target::none()});
    w.addMenu({"M", {{"L", Target::to(w.addShort(std::move(lines)))}}, {}, {}});
    const QuickFindIndex index({{dir.write("marks.ng", w.build()), u"Marks"}});
    for (const auto& c : cases) {
        const auto results = index.query(c.query, 50);
        const auto it = std::find_if(results.begin(), results.end(), [&](const auto& r) {
            return r.text == std::u16string(c.text.begin(), c.text.end());
        });
        ASSERT_NE(it, results.end()) << c.text;
        EXPECT_EQ(it->rank, Rank::Fuzzy) << c.text;
        EXPECT_EQ(it->positions, c.marked) << c.text;
    }
}

// A word names a menu prompt that is it, or a list line whose first word it is; the first in
// library order wins, and a text that merely starts with the word is passed over.
TEST(QuickFind, FirstWordMatchNamesWholeWordsOnly) {
    const Library library;
    const QuickFindIndex index(library.guides);
    using Kind = QuickFindTarget::Kind;
    const struct {
        std::u16string word;
        std::optional<std::u16string> text;
        std::size_t guide;
        Kind kind;
        int line;
    } cases[] = {
        {u"BACKGROUND", u"background-clip", 0, Kind::ListLine, 1}, // '-' ends the word
        {u"big", u"big cup", 0, Kind::ListLine, 6},
        {u"PADDED", u"padded", 0, Kind::ListLine, 11},
        {u"margin", u"margin", 0, Kind::ListLine, 1},
        {u"styles", u"Styles", 0, Kind::Menu, 0},
        {u"boxes", u"Boxes", 0, Kind::MenuItem, 0},
        {u"other", u"Other", 3, Kind::Menu, 0},
        {u"clip", u"clip-path", 0, Kind::ListLine, 3},
        {u"back", std::nullopt, 0, Kind::ListLine, 0},  // only starts words
        {u"bi", std::nullopt, 0, Kind::ListLine, 0},    // "big" goes on
        {u"clip-", std::nullopt, 0, Kind::ListLine, 0}, // no blank after it
        {u"Styl", std::nullopt, 0, Kind::ListLine, 0},  // a prompt must be the word
        {u"big cup x", std::nullopt, 0, Kind::ListLine, 0},
        {u"", std::nullopt, 0, Kind::ListLine, 0},
    };
    for (const auto& c : cases) {
        const std::string name(c.word.begin(), c.word.end());
        const auto found = index.firstWordMatch(c.word);
        ASSERT_EQ(found.has_value(), c.text.has_value()) << name;
        if (!found) continue;
        EXPECT_EQ(found->text, *c.text) << name;
        EXPECT_EQ(found->guideIndex, c.guide) << name;
        EXPECT_EQ(found->target.kind, c.kind) << name;
        EXPECT_EQ(found->target.line, c.line) << name;
        EXPECT_EQ(found->rank, Rank::Prefix) << name;
        EXPECT_EQ(found->positions.size(), c.word.size()) << name;
    }
}

// The placing of `q`'s characters in `t`, in order, that a reader values most, found by trying
// every one: fewest runs of consecutive characters, then most runs that start a word, then the
// leftmost. Empty when `t` does not hold them in order.
template <typename IsWord>
std::vector<std::size_t> bestPlacing(const std::string& t, const std::string& q, IsWord isWord) {
    std::vector<std::size_t> best, tried;
    std::tuple<std::size_t, std::size_t, std::vector<std::size_t>> bestKey;
    const auto weigh = [&] {
        std::size_t runs = 0, wordRuns = 0;
        for (std::size_t j = 0; j < tried.size(); ++j) {
            if (j > 0 && tried[j] == tried[j - 1] + 1) continue;
            ++runs;
            const std::size_t p = tried[j];
            if (isWord(t[p]) && (p == 0 || !isWord(t[p - 1]))) ++wordRuns;
        }
        // Fewer runs first, then more word starts (as fewer words that do not start), then
        // the leftmost.
        auto key = std::make_tuple(runs, runs - wordRuns, tried);
        if (best.empty() || key < bestKey) {
            best = tried;
            bestKey = std::move(key);
        }
    };
    const auto place = [&](auto&& self, std::size_t from) -> void {
        if (tried.size() == q.size()) return weigh();
        for (std::size_t p = from; p < t.size(); ++p) {
            if (t[p] != q[tried.size()]) continue;
            tried.push_back(p);
            self(self, p + 1);
            tried.pop_back();
        }
    };
    place(place, 0);
    return best;
}

// The ranking done the plain way, on ASCII texts: each text's rank and matched characters.
std::vector<std::tuple<std::u16string, Rank, std::vector<std::size_t>>>
plainRanking(const std::vector<std::string>& texts, const std::string& query, std::size_t max) {
    const auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return s;
    };
    const auto isWord = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    const std::string q = lower(query);
    struct Ranked {
        Rank rank;
        std::size_t length, order;
        std::vector<std::size_t> positions;
    };
    std::vector<Ranked> ranked;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string t = lower(texts[i]);
        std::vector<std::size_t> positions;
        std::optional<Rank> rank;
        std::size_t at = t.find(q);
        if (at == 0) rank = Rank::Prefix;
        for (std::size_t w = at; !rank && w != std::string::npos; w = t.find(q, w + 1))
            if (!isWord(t[w - 1])) {
                rank = Rank::WordStart;
                at = w;
            }
        if (!rank && at != std::string::npos) rank = Rank::Substring;
        if (rank) {
            for (std::size_t j = 0; j < q.size(); ++j)
                positions.push_back(at + j);
        } else {
            positions = bestPlacing(t, q, isWord);
            if (!positions.empty()) rank = Rank::Fuzzy;
        }
        if (rank) ranked.push_back({*rank, t.size(), i, positions});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return std::tie(a.rank, a.length, a.order) < std::tie(b.rank, b.length, b.order);
    });
    std::vector<std::tuple<std::u16string, Rank, std::vector<std::size_t>>> results;
    for (std::size_t i = 0; i < ranked.size() && i < max; ++i) {
        const std::string& t = texts[ranked[i].order];
        results.emplace_back(std::u16string(t.begin(), t.end()), ranked[i].rank,
                             ranked[i].positions);
    }
    return results;
}

// Random lists of texts of few letters, so that ranks, lengths and ties are many: the index
// gives what the plain ranking gives, whichever way it found the results.
TEST(QuickFind, RanksAsThePlainWayDoes) {
    TempDir dir;
    // A fixed seed repeats the same cases on each run with one standard library. The
    // distribution's algorithm is not fixed by the standard, so another library may draw other
    // texts.
    std::mt19937 random(7);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Texts draw from all eight characters, queries from the first six, so a query never holds a
    // blank or a 'c'.
    constexpr std::string_view kLetters = "abAB-_ c";
    std::size_t found = 0;
    for (int guide = 0; guide < 20; ++guide) {
        GuideWriter w;
        w.title = "G";
        // This has to follow the index's library order, menu title, item, then lines, because
        // plainRanking breaks ties by the place in this vector.
        std::vector<std::string> texts = {"M", "L"}; // the menu's title and item, then the list
        std::vector<Link> lines;
        for (int i = 40 + pick(200); i > 0; --i) {
            // A letter at each end keeps blanks away from the edges, where the index would trim
            // them, and keeps the text from being empty. With 0 to 11 characters between, a text
            // is 2 to 13 long.
            std::string text(1, "abAB"[pick(4)]);
            for (int n = pick(12); n > 0; --n)
                text += kLetters[static_cast<std::size_t>(pick(8))];
            text += "abAB"[pick(4)];
            lines.push_back({text, Target::none()});
            texts.push_back(text);
        }
        w.addMenu({"M", {{"L", Target::to(w.addShort(std::move(lines)))}}, {}, {}});
        // The file is overwritten in each round, and the index of a round is built right after its
        // own write.
        const QuickFindIndex index({{dir.write("g.ng", w.build()), u"G"}});
        // A text dropped or added by the index would shift the order used for ties, so the count
        // is settled before any query is compared.
        ASSERT_EQ(index.size(), texts.size());
        for (int q = 0; q < 40; ++q) {
            std::string query;
            for (int n = 1 + pick(4); n > 0; --n)
                query += kLetters[static_cast<std::size_t>(pick(6))];
            const std::size_t max = 1 + static_cast<std::size_t>(pick(30));
            std::vector<std::tuple<std::u16string, Rank, std::vector<std::size_t>>> results;
            for (const auto& r : index.query(std::u16string(query.begin(), query.end()), max))
                results.emplace_back(r.text, r.rank, r.positions);
            ASSERT_EQ(results, plainRanking(texts, query, max))
                << "guide " << guide << " query '" << query << "' max " << max;
            found += results.size();
        }
    }
    // 20 guides with 40 queries each make 800 queries, so this asks for more than six results on
    // average and keeps the comparison from passing on empty lists.
    EXPECT_GT(found, 5000U);
}

TEST(QuickFind, ReadsThroughTheCodePageItIsGiven) {
    const Library library;
    // 0xD1 is Ð in code page 850 and a box character in 437.
    const QuickFindIndex western(library.guides, codePageTable(850));
    // The query has the small letter and the guide the capital, so the code page and the case
    // folding both have to work for a match.
    const auto found = western.query(u"\u00f0y", 5);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].text, u"x\u00d0y");
    EXPECT_EQ(found[0].rank, Rank::Substring);
    // The same guides read without the table hold no such letter, which shows that the match above
    // came from code page 850.
    EXPECT_TRUE(QuickFindIndex(library.guides).query(u"\u00f0y", 5).empty());
}

TEST(QuickFind, StoppingEndsTheBuild) {
    const Library library;
    std::stop_source stop;
    stop.request_stop();
    // The stop is requested before the constructor runs, so not one text is taken in. The guide
    // list is kept all the same, as the last check on this index shows.
    const QuickFindIndex stopped(library.guides, nullptr, stop.get_token());
    EXPECT_FALSE(stopped.complete());
    EXPECT_EQ(stopped.size(), 0U);
    EXPECT_TRUE(stopped.query(u"back", 10).empty());
    EXPECT_EQ(stopped.guides(), library.guides);

    // An index built from nothing counts as complete, unlike a stopped one, although both are
    // empty.
    const QuickFindIndex empty;
    EXPECT_TRUE(empty.complete());
    EXPECT_TRUE(empty.query(u"back", 10).empty());
}

} // namespace
} // namespace quillo

namespace quillo {
namespace {

TEST(QuickFind, ReadsEachGuideInItsOwnCodePage) {
    TempDir dir;
    std::vector<LibraryGuide> guides;
    std::map<std::string, int> codePageOfPath;
    for (const auto& foreign : testing::kThreeCodePages) {
        GuideWriter w;
        w.title = "Guide " + std::to_string(foreign.codePage);
        const int list =
            w.addShort({{testing::inCodePage(foreign.sentence, foreign.codePage), Target::none()}});
        w.addMenu({"Menu", {{"List", Target::to(list)}}, {}, {}});
        const std::string path = dir.write(std::to_string(foreign.codePage) + ".ng", w.build());
        guides.push_back({path, u"Guide"});
        codePageOfPath[path] = foreign.codePage;
    }
    const QuickFindIndex index = QuickFindIndex::inCodePages(
        guides, [&](const std::string& path) { return codePageTable(codePageOfPath.at(path)); });
    ASSERT_TRUE(index.complete());
    const QuickFindIndex asIfAll437 = QuickFindIndex::inCodePages(guides, {});
    for (std::size_t g = 0; g < testing::kThreeCodePages.size(); ++g) {
        const auto& foreign = testing::kThreeCodePages[g];
        SCOPED_TRACE(foreign.codePage);
        const auto found = index.query(foreign.word, 5);
        ASSERT_EQ(found.size(), 1U);
        EXPECT_EQ(found[0].guideIndex, g);
        EXPECT_EQ(found[0].text, foreign.sentence);
        EXPECT_EQ(found[0].rank, Rank::WordStart);
        ASSERT_TRUE(index.firstWordMatch(u"Menu"));
        EXPECT_TRUE(asIfAll437.query(foreign.word, 5).empty());
    }
    EXPECT_EQ(index.firstWordMatch(u"Menu")->guideIndex, 0U);
}

} // namespace
} // namespace quillo
