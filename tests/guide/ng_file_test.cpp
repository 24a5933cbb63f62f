// The guide object: identity, title, credits, menus and the entries behind menu items.
#include "guide/ng_file.h"
#include "guide_fixture.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

namespace quillo {
namespace {

using namespace testing;
using namespace std::string_literals;

int openDescriptors() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d))
            ++n;
        ::closedir(d);
    }
    return n;
}

GuideWriter twoMenuGuide() {
    GuideWriter w;
    w.title = "Two Menus";
    const int a = w.addLong({"Alpha"});
    const int b = w.addLong({"Beta"});
    const int list = w.addShort({{"to alpha", Target::to(a)}, {"to beta", Target::to(b)}});
    w.addMenu({"&First", {{"Alpha text", Target::to(a)}, {"The list", Target::to(list)}}, {}, {}});
    w.addMenu({"Second", {{"Beta" + blanks(3) + "text", Target::to(b)}}, {}, {}});
    return w;
}

TEST(NgFileNew, MissingOrForeignFilesHaveNoTitle) {
    TempDir dir;
    const std::string foreign = dir.write("foreign.ng", {'M', 'Z', 0, 0, 1, 2, 3});
    const std::string empty = dir.write("empty.ng", {});
    const std::string oneByte = dir.write("one.ng", {'N'});
    std::filesystem::create_directory(dir.path("folder.ng"));
    for (const std::string& path :
         {dir.path("missing.ng"), foreign, empty, oneByte, dir.path("folder.ng")}) {
        const int before = openDescriptors();
        const NgFile ng = NgFile::New(path);
        EXPECT_FALSE(ng.cTitle()) << path;
        EXPECT_EQ(ng.nHandle(), -1);
        EXPECT_EQ(ng.cFile(), path);
        EXPECT_EQ(openDescriptors(), before) << "a file was left open";
    }
}

TEST(NgFileNew, ReadsHeaderTitleAndCreditsAndClosesTheFile) {
    TempDir dir;
    GuideWriter w = twoMenuGuide();
    w.credits = {"  First credit  ", "", "Third", " \t \r\n", "\tFifth "};
    const std::string path = dir.write("guide.ng", w.build());
    const int before = openDescriptors();
    const NgFile ng = NgFile::New(path);
    EXPECT_EQ(openDescriptors(), before);
    ASSERT_TRUE(ng.cTitle());
    EXPECT_EQ(*ng.cTitle(), u"Two Menus");
    // A tab is a character of the code page like any other: only blanks are trimmed.
    EXPECT_EQ(ng.aCredit(),
              (std::vector<std::u16string>{u"First credit", u"Third", u"\u25CBFifth"}));
    EXPECT_EQ(ng.cHeader().size(), 48u);
    EXPECT_EQ(ng.cHeader().substr(0, 2), "NG");
    EXPECT_FALSE(ng.aMenus());
    EXPECT_FALSE(ng.aMnuStruct());
    EXPECT_EQ(ng.nHandle(), -1);
}

TEST(NgFileNew, TitleFieldVariants) {
    struct Case {
        std::string field;
        std::u16string title;
    };
    const Case cases[] = {
        {"Left\0\0\0Right"s, u"Left   Right"},
        {std::string(40, '\0'), u""},
        {"   \0\0  "s, u""},
        {"  Padded  "s, u"Padded"},
        {"Arrow \x1A and \xAF"s, u"Arrow \u2192 and \u00BB"},
        {std::string(40, 'T'), std::u16string(40, u'T')},
    };
    for (const Case& c : cases) {
        GuideWriter w;
        w.title = c.field;
        const NgFile ng = NgFile::fromBytes(w.build());
        ASSERT_TRUE(ng.cTitle());
        EXPECT_EQ(*ng.cTitle(), c.title);
    }
}

TEST(NgFileNew, WithoutConversionTextsKeepTheirBytes) {
    GuideWriter w;
    w.title = "\x1A\xAF";
    const NgFile ng = NgFile::fromBytes(w.build(), false);
    EXPECT_EQ(*ng.cTitle(), std::u16string(u"\u001A\u00AF"));
}

TEST(NgFileOpen, EhMagicReadsLikeNg) {
    GuideWriter w = twoMenuGuide();
    const NgFile ng = openBytes(w.build());
    w.magic = "EH";
    const NgFile eh = openBytes(w.build());
    ASSERT_TRUE(eh.cTitle());
    EXPECT_EQ(eh.cTitle(), ng.cTitle());
    EXPECT_EQ(eh.aMenus(), ng.aMenus());
    EXPECT_EQ(eh.GetEntry(1, 1).text(), u"Alpha\r\n");
}

TEST(NgFileOpen, ReadsMenusAndTheirEntries) {
    TempDir dir;
    const GuideWriter w = twoMenuGuide();
    NgFile ng = NgFile::New(dir.write("g.ng", w.build()));
    ng.Open();
    EXPECT_GT(ng.nHandle(), 0);
    ASSERT_TRUE(ng.aMenus());
    const std::vector<NgMenu> expected = {{u"&First", {u"Alpha text", u"The list"}},
                                          {u"Second", {u"Beta \u2665text"}}};
    EXPECT_EQ(*ng.aMenus(), expected);
    ASSERT_EQ(ng.aMnuStruct()->size(), 2u);
    EXPECT_EQ(ng.GetEntry(1, 1).text(), u"Alpha\r\n");
    EXPECT_EQ(ng.GetEntry(2, 1).text(), u"Beta\r\n");
    const NgEntry list = ng.GetEntry(1, 2);
    EXPECT_TRUE(list.lShort);
    EXPECT_EQ(list.items(), (NgEntry::Items{u"to alpha", u"to beta"}));
    EXPECT_EQ(list.aOffset, (std::vector<std::int32_t>{w.offsetOf(0), w.offsetOf(1)}));
    // Numbers outside the menus lead nowhere.
    for (const auto& [m, j] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}, {2, 2}, {-1, -1}}) {
        EXPECT_EQ(ng.menuItemOffset(m, j), kNoEntry);
        EXPECT_FALSE(ng.GetEntry(m, j).isRecord());
    }
}

// In menus 0xFF is one fixed blank: a byte after it is a character of its own.
TEST(NgFileOpen, MenuFixedSpacesAndEscapes) {
    GuideWriter w;
    const int e = w.addLong({"x"});
    w.addMenu(
        {"^BMenu^N", {{"One\xFF\xFF\xFFTwo", Target::to(e)}, {"a^C41b", Target::to(e)}}, {}, {}});
    const NgFile ng = openBytes(w.build());
    EXPECT_EQ((*ng.aMenus())[0].title, u"Menu");
    EXPECT_EQ((*ng.aMenus())[0].items, (std::vector<std::u16string>{u"One   Two", u"aAb"}));
}

TEST(NgFileOpen, GuideWithoutMenusLeadsToTheFirstRecord) {
    GuideWriter w;
    w.addLong({"First entry"});
    w.addLong({"Second entry"});
    const NgFile ng = openBytes(w.build());
    ASSERT_TRUE(ng.aMenus());
    EXPECT_TRUE(ng.aMenus()->empty());
    for (const auto& [m, j] : {std::pair{1, 1}, {0, 0}, {7, 9}}) {
        const NgEntry e = ng.GetEntry(m, j);
        EXPECT_EQ(e.nOffset, kFirstRecord);
        EXPECT_EQ(e.text(), u"First entry\r\n");
    }
}

TEST(NgFileOpen, MenuWithOnlyATitleHasNoItems) {
    GuideWriter w;
    w.addMenu({"Lonely", {}, {}, {}});
    const NgFile ng = openBytes(w.build());
    ASSERT_EQ(ng.aMenus()->size(), 1u);
    EXPECT_EQ((*ng.aMenus())[0].title, u"Lonely");
    EXPECT_TRUE((*ng.aMenus())[0].items.empty());
}

TEST(NgFileOpen, DamagedMenus) {
    struct Case {
        const char* name;
        std::optional<std::int16_t> stringCount, bodyLength;
        std::optional<std::uint8_t> menuCount;
        std::size_t menus;
        std::size_t firstItems;
    };
    const Case cases[] = {
        {"string count 0", 0, {}, {}, 1, 0},
        {"negative string count", -7, {}, {}, 1, 0},
        {"string count beyond the record", 30000, {}, {}, 1, 2},
        {"negative body length", {}, -100, {}, 1, 0},
        {"body longer than the file", {}, 32000, {}, 1, 2},
        {"more menus than records", {}, {}, 200, 1, 2},
    };
    for (const Case& c : cases) {
        GuideWriter w;
        const int e = w.addLong({"text"});
        w.addMenu(
            {"M", {{"one", Target::to(e)}, {"two", Target::to(e)}}, c.stringCount, c.bodyLength});
        w.menuCount = c.menuCount;
        const NgFile ng = openBytes(w.build());
        ASSERT_TRUE(ng.aMenus()) << c.name;
        ASSERT_GE(ng.aMenus()->size(), c.menus) << c.name;
        EXPECT_LE(ng.aMenus()->size(), 200u);
        EXPECT_EQ((*ng.aMenus())[0].items.size(), c.firstItems) << c.name;
        for (std::size_t m = 0; m < ng.aMenus()->size(); ++m)
            for (std::size_t j = 0; j < (*ng.aMenus())[m].items.size(); ++j)
                ng.GetEntry(static_cast<int>(m + 1), static_cast<int>(j + 1));
    }
}

TEST(NgFileOpen, OpenAgainRereadsAndCloseKeepsTexts) {
    NgFile ng = openBytes(twoMenuGuide().build());
    const auto menus = ng.aMenus();
    ng.Close();
    EXPECT_EQ(ng.nHandle(), -1);
    EXPECT_EQ(ng.aMenus(), menus);
    EXPECT_TRUE(ng.cTitle());
    ng.Open();
    EXPECT_GT(ng.nHandle(), 0);
    EXPECT_EQ(ng.aMenus(), menus);
}

TEST(NgFileOpen, EntriesOfAClosedGuideComeOutEmpty) {
    NgFile ng = openBytes(twoMenuGuide().build());
    NgEntry e = ng.GetEntry(1, 1);
    EXPECT_EQ(e.text(), u"Alpha\r\n");
    ng.Close();
    e.Read(e.nOffset);
    EXPECT_FALSE(e.isRecord());
    EXPECT_TRUE(e.text().empty());
}

TEST(NgFileOpen, OpensReadOnlyFiles) {
    TempDir dir;
    const std::string path = dir.write("ro.ng", twoMenuGuide().build());
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    NgFile ng = NgFile::New(path);
    ng.Open();
    EXPECT_GT(ng.nHandle(), 0);
    EXPECT_EQ(ng.GetEntry(2, 1).text(), u"Beta\r\n");
}

TEST(NgFileOpen, AGuideReplacedByAnotherFileIsNotOpened) {
    TempDir dir;
    const std::string path = dir.write("g.ng", twoMenuGuide().build());
    NgFile ng = NgFile::New(path);
    ASSERT_TRUE(ng.cTitle());
    dir.write("g.ng", {'X', 'Y', 'Z'});
    ng.Open();
    EXPECT_EQ(ng.nHandle(), -1);
    EXPECT_FALSE(ng.aMenus());
    EXPECT_TRUE(ng.cTitle()); // kept from before
}

} // namespace
} // namespace quillo
