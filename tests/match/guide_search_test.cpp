// The search of one guide: the lines searched, escapes and blank runs, code pages, where a hit
// belongs.
#include "guide-writer/guide_writer.h"
#include "guide/ng_file.h"
#include "match/guide_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo {
namespace {

using namespace testing;

// Builds the guide in memory and opens the bytes, so no file is written. A failed open is only
// recorded: EXPECT is used because ASSERT cannot leave a function that returns a value, and the
// NgFile is handed back either way.
NgFile openGuide(const GuideWriter& w, const CodePageTable* table = nullptr) {
    NgFile ng = NgFile::fromBytes(w.build(), table);
    EXPECT_TRUE(ng.open());
    return ng;
}

// Gathers the hits in the order in which searchGuide() hands them over, which the tests compare as
// walk order. A pattern that does not compile is recorded first, then std::get throws and ends the
// test. The empty braces before the handler are a stop token that can never ask for a stop, so the
// search has to return true.
std::vector<Hit> hitsOf(const NgFile& ng, std::u16string_view pattern, const MatchOptions& options,
                        SearchScope scope = {}) {
    const auto compiled = Matcher::compile(pattern, options);
    EXPECT_TRUE(std::holds_alternative<Matcher>(compiled));
    std::vector<Hit> hits;
    EXPECT_TRUE(searchGuide(ng, std::get<Matcher>(compiled), scope, {},
                            [&](Hit&& h) { hits.push_back(std::move(h)); }));
    return hits;
}

// A guide whose words are broken up by style escapes and blank runs as stored.
struct Sample {
    // Kept beside the entry numbers so that a test can change entries before openGuide() builds
    // the guide, and ask offsetOf() for an entry's place afterwards.
    GuideWriter w;
    int list = 0;
    int text = 0;
    // The text is added before the list because the list's first item needs its number as a
    // target. Hits still come list first, since the menu leads to the list before the text.
    Sample() {
        w.title = "  Sample ";
        // Every line but the first is stored differently from how it is shown. For example,
        // "^C41^c42C ^^x" shows as "ABC ^x": 41 and 42 are the hexadecimal codes of A and B, and
        // the doubled caret stands for one.
        text = w.addLong(
            {"first line", "fo^Bo^Nbar and a" + blanks(3) + "b", "^C41^c42C ^^x", "last ^Uword^U"});
        list = w.addShort({{"item fo^Ro^Nbar", Target::to(text)}, {"a" + blanks(2) + "b", {}}});
        w.entry(text).menu = 0;
        // Menus and items count from 0, so menu 0 with item 1 is "Again" under "&File".
        w.entry(text).menuItem = 1;
        w.addMenu({"&File", {{"&Open", Target::to(list)}, {"Again", Target::to(text)}}, {}, {}});
    }
};

struct LineCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::u16string pattern;
    MatchOptions options;
    SearchScope scope;
    // (kind, line, text, match start, match end) of every hit, in walk order
    std::vector<std::tuple<HitKind, int, std::u16string, std::size_t, std::size_t>> hits;
};

class GuideLines : public ::testing::TestWithParam<LineCase> {};

constexpr MatchOptions kPlain{};
// The second field is false in all three options, and FOOBAR then finds "foobar". The third, set
// in kWords alone, asks for whole words.
constexpr MatchOptions kRegex{PatternSyntax::Regex, false, false};
constexpr MatchOptions kWords{PatternSyntax::Fixed, false, true};
constexpr SearchScope kListsOnly{true};

TEST_P(GuideLines, HitsAreTheShownLines) {
    const LineCase& c = GetParam();
    Sample s;
    const NgFile ng = openGuide(s.w);
    const auto hits = hitsOf(ng, c.pattern, c.options, c.scope);
    // The sizes must agree before the loop, which uses the index of a found hit to read the
    // expected ones.
    ASSERT_EQ(hits.size(), c.hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const auto& [kind, line, text, start, end] = c.hits[i];
        EXPECT_EQ(hits[i].kind, kind) << i;
        // The expected entry follows from the kind alone, because Sample holds exactly one list
        // and one text.
        EXPECT_EQ(hits[i].offset, s.w.offsetOf(kind == HitKind::List ? s.list : s.text)) << i;
        EXPECT_EQ(hits[i].line, line) << i;
        EXPECT_EQ(hits[i].text, text) << i;
        EXPECT_EQ(hits[i].match, (MatchSpan{start, end})) << i;
    }
}

// Lines count from 1, and spans are half-open and measured in the shown text, not the stored one.
// In "foobar and a   b" the phrase "a   b" begins after eleven characters and is five long, hence
// 11 to 16. The list's "a  b" has one blank fewer, so that phrase passes it over and the regex
// with {2} finds it alone.
INSTANTIATE_TEST_SUITE_P(
    Table, GuideLines,
    ::testing::Values(
        LineCase{"style_escapes_inside_a_word",
                 u"FOOBAR",
                 kPlain,
                 {},
                 {{HitKind::List, 1, u"item foobar", 5, 11},
                  {HitKind::Text, 2, u"foobar and a   b", 0, 6}}},
        LineCase{"blank_runs_inside_a_phrase",
                 u"a   b",
                 kPlain,
                 {},
                 {{HitKind::Text, 2, u"foobar and a   b", 11, 16}}},
        LineCase{
            "blank_run_by_regex", u"^a {2}b$", kRegex, {}, {{HitKind::List, 2, u"a  b", 0, 4}}},
        LineCase{"character_escapes_and_carets",
                 u"abc ^x",
                 kPlain,
                 {},
                 {{HitKind::Text, 3, u"ABC ^x", 0, 6}}},
        LineCase{"whole_word_across_an_escape",
                 u"word",
                 kWords,
                 {},
                 {{HitKind::Text, 4, u"last word", 5, 9}}},
        LineCase{"lists_only",
                 u"foobar",
                 kPlain,
                 kListsOnly,
                 {{HitKind::List, 1, u"item foobar", 5, 11}}},
        LineCase{"no_hit", u"absent", kPlain, {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(GuideSearch, HitsSayWhereTheirEntryBelongs) {
    Sample s;
    const NgFile ng = openGuide(s.w);
    const auto hits = hitsOf(ng, u"foobar", kPlain);
    ASSERT_EQ(hits.size(), 2U);
    // The list belongs to no menu item, the text to File » Again.
    EXPECT_EQ(hits[0].where, u"Sample \u00bb File \u00bb Open");
    // The title was stored as "  Sample " and the items as "&File" and "Again": the place is given
    // without the outer blanks and the ampersand.
    EXPECT_EQ(hits[1].where, u"Sample \u00bb File \u00bb Again");
}

TEST(GuideSearch, EntryOfNoMenuBelongsToTheGuide) {
    GuideWriter w;
    w.title = "Plain";
    const int text = w.addLong({"word"});
    // The guide has a single menu, so 5 names none. The hit's place is then the title alone,
    // although the item "Go" leads to this very text.
    w.entry(text).menu = 5;
    w.addMenu({"M", {{"Go", Target::to(text)}}, {}, {}});
    const auto hits = hitsOf(openGuide(w), u"word", kPlain);
    ASSERT_EQ(hits.size(), 1U);
    EXPECT_EQ(hits[0].where, u"Plain");
}

TEST(GuideSearch, EachEntryOnceWhateverLeadsToItTwice) {
    Sample s;
    // With this the links form a ring: the list's item points to the text, and the text's next
    // points back to the list. The second menu names both once more, and still each gives one hit.
    s.w.entry(s.text).next = Target::to(s.list);
    s.w.addMenu({"Twice", {{"list", Target::to(s.list)}, {"text", Target::to(s.text)}}, {}, {}});
    const auto hits = hitsOf(openGuide(s.w), u"foobar", kPlain);
    ASSERT_EQ(hits.size(), 2U);
    EXPECT_EQ(hits[0].offset, s.w.offsetOf(s.list));
    EXPECT_EQ(hits[1].offset, s.w.offsetOf(s.text));
}

TEST(GuideSearch, TextsReadInTheChosenCodePage) {
    // The literal below is split after \x9a because a hexadecimal escape takes in every hex digit
    // that follows, and b and e are such digits.
    GuideWriter w;
    // 0x9A is U+00DC in code page 437 and U+042A in 866.
    w.addMenu({"M",
               {{"Go", Target::to(w.addShort({{"\x9a"
                                               "ber",
                                               {}}}))}},
               {},
               {}});
    struct Case {
        int codePage;
        std::u16string pattern;
        bool found;
    };
    // The patterns are in small letters while the stored byte is a capital in both code pages, so
    // a hit also needs letter case to be ignored outside ASCII. Each page is tried with the
    // other's word too, which must find nothing.
    const Case cases[] = {{437, u"\u00fcber", true},
                          {437, u"\u044aber", false},
                          {866, u"\u044aber", true},
                          {866, u"\u00fcber", false}};
    for (const auto& c : cases) {
        const NgFile ng = openGuide(w, codePageTable(c.codePage));
        EXPECT_EQ(hitsOf(ng, c.pattern, kPlain).size(), c.found ? 1U : 0U) << c.codePage;
    }
}

TEST(GuideSearch, StopRequestedEndsTheSearchBeforeAnyEntry) {
    Sample s;
    const NgFile ng = openGuide(s.w);
    std::stop_source stop;
    stop.request_stop();
    const auto m = std::get<Matcher>(Matcher::compile(u"o", kPlain));
    int hits = 0;
    // The pattern "o" occurs in several of the sample's lines, so zero hits can only come from the
    // stop. The false result tells a stopped search from one that found nothing.
    EXPECT_FALSE(searchGuide(ng, m, {}, stop.get_token(), [&](Hit&&) { ++hits; }));
    EXPECT_EQ(hits, 0);
}

} // namespace
} // namespace quillo
