// The sample guide: its source compiles, and the committed guide is what the source gives.
#include "guide-writer/guide_source.h"
#include "guide/ng_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quillo::testing {
namespace {

// Binary mode keeps each byte as stored, which the comparison with a built guide needs. A file
// that cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SampleGuide, CommittedGuideMatchesItsSource) {
    std::string error;
    const auto guide = compileGuideSource(readAll(QUILLO_SAMPLE_SOURCE), &error);
    ASSERT_TRUE(guide) << error;
    const auto built = guide->build();
    // A mismatch does not end the test, so the committed file is still opened and read below.
    EXPECT_EQ(readAll(QUILLO_SAMPLE_COMMITTED), std::string(built.begin(), built.end()))
        << "samples/quillo.ng is stale: rebuild it from samples/quillo-guide.txt";
    NgFile ng = NgFile::probe(QUILLO_SAMPLE_COMMITTED);
    ng.open();
    ASSERT_FALSE(ng.error());
    EXPECT_EQ(ng.title(), u"Quillo - the Norton Guide viewer");
    EXPECT_GE(ng.menus()->size(), 2u);
}

// The source names entries before they are defined: the menu leads to list and list to a, so names
// must resolve across the whole source.
TEST(GuideSource, CompilesMenusListsTextsAndChains) {
    std::string error;
    const auto w = compileGuideSource("@title T\n@menu M\n@item Open = list\n"
                                      "@short list\nFirst = a\nPlain line\n"
                                      "@long a\nline one\n\n  line three\n@see Back = list\n\n"
                                      "@long b\nB\n@chain a b\n",
                                      &error);
    ASSERT_TRUE(w) << error;
    NgFile ng = NgFile::fromBytes(w->build());
    ng.open();
    const NgEntry list = ng.menuItemEntry(1, 1);
    EXPECT_EQ(list.items(), (TextList{u"First", u"Plain line"}));
    ASSERT_EQ(list.itemOffsets().size(), 2u);
    // A line without a target keeps its place among the offsets as -1, so items and offsets share
    // one index.
    EXPECT_EQ(list.itemOffsets()[1], -1);
    const NgEntry a = ng.entryAt(list.itemOffsets()[0]);
    // Blank lines inside a text and leading spaces survive, each line ends in CR LF, and neither
    // the @see line nor the blank one after it adds to the text.
    EXPECT_EQ(a.text(), u"line one\r\n\r\n  line three\r\n");
    EXPECT_EQ(a.seeAlso(), (TextList{u"Back"}));
    EXPECT_EQ(a.seeAlsoOffsets()[0], list.offset());
    EXPECT_EQ(ng.entryAt(a.next()).text(), u"B\r\n");
}

TEST(GuideSource, RecordsWhereEachEntryIsReachedFrom) {
    std::string error;
    const auto w = compileGuideSource(
        "@title T\n@menu M\n@item Texts = a\n@menu N\n@item Other = x\n@item Lists = list\n"
        "@short list\nNowhere\nTo b = b\nTo a = a\nTo sub = sub\n"
        "@short sub\nTo c = c\n"
        "@long a\nA\n@long b\nB\n@long c\nC\n@long x\nX\n@long lone\nL\n",
        &error);
    ASSERT_TRUE(w) << error;
    NgFile ng = NgFile::fromBytes(w->build());
    ng.open();
    const NgEntry list = ng.menuItemEntry(2, 2);
    const NgEntry sub = ng.entryAt(list.itemOffsets()[3]);
    // An entry below a list takes over that list's menu and item: c, reached through sub, still
    // reports menu 2, item 2, but its parent is sub. A parent of -1 means a menu item leads there
    // directly.
    const struct {
        std::int32_t offset;
        int menu, item;
        std::int32_t from;
        int line;
    } cases[] = {
        {list.offset(), 2, 2, -1, 1},                    // from a menu item
        {list.itemOffsets()[2], 1, 1, -1, 1},            // a menu reached it before the list did
        {list.itemOffsets()[1], 2, 2, list.offset(), 2}, // second line of the list
        {sub.offset(), 2, 2, list.offset(), 4},
        {sub.itemOffsets()[0], 2, 2, sub.offset(), 1}, // a list below a list
    };
    for (const auto& c : cases) {
        const NgEntry e = ng.entryAt(c.offset);
        EXPECT_EQ(e.menu(), c.menu) << c.offset;
        EXPECT_EQ(e.menuItem(), c.item) << c.offset;
        EXPECT_EQ(e.parent(), c.from) << c.offset;
        // Without a parent list the line has no meaning here, so the 1 in those rows is not
        // compared.
        if (c.from != -1) {
            EXPECT_EQ(e.parentLine(), c.line) << c.offset;
        }
    }
    // An entry nothing leads to belongs nowhere (entries are laid out in the order written).
    const NgEntry lone = ng.entryAt(w->offsetOf(6));
    // Entries number from 0 in source order, so 6 is lone; its text confirms this before its place
    // is checked.
    ASSERT_EQ(lone.text(), u"L\r\n");
    EXPECT_EQ(lone.menu(), 0);
    EXPECT_EQ(lone.menuItem(), 0);
    EXPECT_EQ(lone.parent(), -1);
}

TEST(GuideSource, ReportsMistakes) {
    // In turn: an item outside a menu, an undefined target, an unknown directive, text outside an
    // entry, a name defined twice, and a chain of undefined entries.
    for (const char* bad :
         {"@item X = a\n", "@menu M\n@item X = nothere\n@long a\nx\n", "@frobnicate\n",
          "stray text\n", "@long a\n@long a\n", "@chain a b\n"}) {
        std::string error;
        EXPECT_FALSE(compileGuideSource(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

} // namespace
} // namespace quillo::testing
