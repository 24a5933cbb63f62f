// Quick find: what the index holds, how results are ranked and marked, stopping its build.
#include "match/quick_find.h"
#include "support/guide_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <utility>

namespace quillo {
namespace {

using namespace testing;

// A guide "Web" with a menu "Styles" whose items lead to two lists, and a guide "Second".
struct Library {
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
        web.entry(second).menuItem = 1;
        web.addMenu(
            {"&Styles", {{"Colours", Target::to(first)}, {"Bo&xes", Target::to(second)}}, {}, {}});
        colours = web.offsetOf(first);
        boxes = web.offsetOf(second);

        GuideWriter other;
        other.title = "Second";
        const int list = other.addShort({{"background", Target::none()}});
        other.addMenu({"Other", {{"List", Target::to(list)}}, {}, {}});
        secondList = other.offsetOf(list);

        guides.push_back({dir.write("web.ng", web.build()), u"Web"});
        guides.push_back({dir.path("missing.ng"), u"Missing"});
        guides.push_back({dir.write("text.ng", {'n', 'o', 't', ' ', 'a', ' ', 'g'}), u"Text"});
        guides.push_back({dir.write("second.ng", other.build()), u"Second"});
    }
};

using Rank = QuickFindRank;

TEST(QuickFind, RanksPrefixThenWordStartThenSubstringThenFuzzy) {
    const Library library;
    const QuickFindIndex index(library.guides);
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
        for (const auto& r : index.query(c.query, 50))
            results.emplace_back(r.text, r.rank);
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

TEST(QuickFind, ReadsThroughTheCodePageItIsGiven) {
    const Library library;
    // 0xD1 is Ð in code page 850 and a box character in 437.
    const QuickFindIndex western(library.guides, codePageTable(850));
    const auto found = western.query(u"\u00f0y", 5);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].text, u"x\u00d0y");
    EXPECT_EQ(found[0].rank, Rank::Substring);
    EXPECT_TRUE(QuickFindIndex(library.guides).query(u"\u00f0y", 5).empty());
}

TEST(QuickFind, StoppingEndsTheBuild) {
    const Library library;
    std::stop_source stop;
    stop.request_stop();
    const QuickFindIndex stopped(library.guides, nullptr, stop.get_token());
    EXPECT_FALSE(stopped.complete());
    EXPECT_EQ(stopped.size(), 0U);
    EXPECT_TRUE(stopped.query(u"back", 10).empty());
    EXPECT_EQ(stopped.guides(), library.guides);

    const QuickFindIndex empty;
    EXPECT_TRUE(empty.complete());
    EXPECT_TRUE(empty.query(u"back", 10).empty());
}

} // namespace
} // namespace quillo
