// The guide object: identity, title, credits, menus and the entries behind menu items.
#include "guide/ng_file.h"
#include "guide_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillo {
namespace {

using namespace testing;
using namespace std::string_literals;

// Builds small guides with the fixture's GuideWriter and checks what NgFile gives back for them
// when probed, opened, read whole or closed. The bytes from build() are either written to a
// temporary file and read by path, or handed over in memory. A probe fills in the error, header,
// title and credits; menus and entries need open() as well, so tests that start from a probe call
// it before asking for them. twoMenuGuide is the sample several tests share: two text records, a
// list linking to both, and two menus.
GuideWriter twoMenuGuide() {
    GuideWriter w;
    w.title = "Two Menus";
    // The number returned stands for the record in Target::to and offsetOf. Records count up from
    // 0 in the order they are added, so Alpha is 0, Beta 1 and the list 2;
    // ReadsMenusAndTheirEntries relies on this when it asks for offsetOf(0) and offsetOf(1).
    const int a = w.addLong({"Alpha"});
    const int b = w.addLong({"Beta"});
    const int list = w.addShort({{"to alpha", Target::to(a)}, {"to beta", Target::to(b)}});
    w.addMenu({"&First", {{"Alpha text", Target::to(a)}, {"The list", Target::to(list)}}, {}, {}});
    // The second menu's item must read as "Beta", one blank, a heart and "text", so reordering or
    // respelling these menus also changes the expectations in ReadsMenusAndTheirEntries.
    w.addMenu({"Second", {{"Beta" + blanks(3) + "text", Target::to(b)}}, {}, {}});
    return w;
}

// Runs once for each entry of kOpenCases, which pairs a kind of file with the error it should
// give; no error means that the guide opens.
class NgFileOpenError : public ::testing::TestWithParam<OpenCase> {};

TEST_P(NgFileOpenError, ProbeAndOpenSayWhy) {
    const OpenCase& c = GetParam();
    // Where permissions are not enforced the unreadable file would open after all, and the
    // expected error could not come.
    if (c.file == FileCase::NoPermission && permissionsDoNotApply())
        GTEST_SKIP() << whyPermissionsDoNotApply();
    TempDir dir;
    const std::string path = makeFileCase(dir, c.file, twoMenuGuide().build(), 2);
    // Counted before the probe, so that a descriptor still open afterwards shows as a difference.
    const int before = openDescriptors();
    NgFile ng = NgFile::probe(path);
    EXPECT_EQ(openDescriptors(), before) << "a file was left open";
    EXPECT_EQ(ng.error(), c.error);
    EXPECT_FALSE(ng.isOpen());
    EXPECT_EQ(ng.path(), path);
    EXPECT_EQ(ng.title(), c.error ? u"" : u"Two Menus");
    EXPECT_EQ(ng.header().empty(), c.error.has_value());
    // After a failed probe open() fails too and leaves the same error; after a good one it
    // succeeds and the menus appear.
    EXPECT_EQ(ng.open(), !c.error);
    EXPECT_EQ(ng.error(), c.error);
    EXPECT_EQ(ng.isOpen(), !c.error);
    EXPECT_EQ(ng.menus().has_value(), !c.error);
    // Read whole at once, it says the same and holds the whole file.
    const NgFile whole = NgFile::readWhole(path);
    EXPECT_EQ(whole.error(), c.error);
    EXPECT_EQ(whole.isOpen(), !c.error);
    EXPECT_EQ(whole.title(), ng.title());
    EXPECT_EQ(whole.credits(), ng.credits());
    EXPECT_EQ(whole.menus(), ng.menus());
    EXPECT_EQ(whole.menuRecords(), ng.menuRecords());
    // The size is asked of the file only when the guide opened: a case without a file would make
    // file_size throw.
    EXPECT_EQ(whole.storedBytes().size(), c.error ? 0u : std::filesystem::file_size(path));
}

INSTANTIATE_TEST_SUITE_P(Files, NgFileOpenError, ::testing::ValuesIn(kOpenCases), openCaseName);

// The first two bytes decide: "NG" or "EH" is a guide however little follows.
// The magic, then the length of the header, decide whether a file is a guide.
TEST(NgFileProbe, TheMagicAndTheHeaderDecide) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::optional<OpenError> error;
    };
    // Writes the first two bytes unconditionally, so size must be at least 2; the rest is filled
    // with blanks.
    const auto magicAnd = [](std::uint8_t first, std::uint8_t second, std::size_t size) {
        std::vector<std::uint8_t> bytes(size, ' ');
        bytes[0] = first;
        bytes[1] = second;
        return bytes;
    };
    // With fewer than two bytes the magic cannot be judged, so the answer is TooShort. From two
    // bytes on a wrong magic wins over the length: "GN" is NotAGuide, while "NG" alone is
    // TooShort. One byte less than kFileHeaderSize still fails, and exactly that many is enough.
    const Case cases[] = {
        {{}, OpenError::TooShort},
        {{'N'}, OpenError::TooShort},
        {{'N', 'G'}, OpenError::TooShort},
        {{'E', 'H', 'x'}, OpenError::TooShort},
        {magicAnd('N', 'G', kFileHeaderSize - 1), OpenError::TooShort},
        {magicAnd('N', 'G', kFileHeaderSize), std::nullopt},
        {magicAnd('E', 'H', kFileHeaderSize + 1), std::nullopt},
        {{'G', 'N'}, OpenError::NotAGuide},
        {{'M', 'Z', 0, 0, 1, 2, 3}, OpenError::NotAGuide},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("g.ng", c.bytes);
        const int before = openDescriptors();
        const NgFile onDisk = NgFile::probe(path);
        EXPECT_EQ(openDescriptors(), before) << "a file was left open";
        // The same bytes without a file must give the same verdict, so both guides go through the
        // same checks below.
        const NgFile inMemory = NgFile::fromBytes(c.bytes);
        for (const NgFile* ng : {&onDisk, &inMemory}) {
            EXPECT_EQ(ng->error(), c.error) << c.bytes.size() << " bytes";
            EXPECT_FALSE(ng->isOpen());
            EXPECT_EQ(ng->header().size(), c.error ? 0u : kFileHeaderSize);
        }
    }
}

TEST(NgFileProbe, ReadsHeaderTitleAndCreditsAndClosesTheFile) {
    TempDir dir;
    GuideWriter w = twoMenuGuide();
    // Five lines give three credits: the empty one and the one holding just blanks, a tab and a
    // line end are dropped, while the others lose their outer blanks.
    w.credits = {"  First credit  ", "", "Third", " \t \r\n", "\tFifth "};
    const std::string path = dir.write("guide.ng", w.build());
    const int before = openDescriptors();
    const NgFile ng = NgFile::probe(path);
    EXPECT_EQ(openDescriptors(), before);
    ASSERT_FALSE(ng.error());
    EXPECT_EQ(ng.title(), u"Two Menus");
    // A tab is a character of the code page like any other: only blanks are trimmed.
    EXPECT_EQ(ng.credits(),
              (std::vector<std::u16string>{u"First credit", u"Third", u"\u25CBFifth"}));
    EXPECT_EQ(ng.header().size(), 48u);
    EXPECT_EQ(ng.header().substr(0, 2), "NG");
    // Before open() the menus are absent, which differs from a guide that was opened and has none:
    // there the list is present but empty.
    EXPECT_FALSE(ng.menus());
    EXPECT_FALSE(ng.menuRecords());
    EXPECT_FALSE(ng.isOpen());
}

TEST(NgFileProbe, TitleFieldVariants) {
    struct Case {
        std::string field;
        std::u16string title;
    };
    // Zero bytes count as blanks: the three inside "Left...Right" become three spaces, and those
    // at the ends are trimmed away, so a field of zeros gives an empty title. The s suffix is
    // needed, since a plain literal would end at its first zero. Forty letters come back whole,
    // without a closing zero.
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
        ASSERT_FALSE(ng.error());
        EXPECT_EQ(ng.title(), c.title);
    }
}

TEST(NgFileProbe, WithoutConversionTextsKeepTheirBytes) {
    GuideWriter w;
    w.title = "\x1A\xAF";
    // The Latin-1 table maps a byte to the code point of the same number, so 0x1A stays U+001A
    // where the default table gives an arrow.
    const NgFile ng = NgFile::fromBytes(w.build(), &latin1());
    EXPECT_EQ(ng.title(), std::u16string(u"\u001A\u00AF"));
}

TEST(NgFileOpen, EhMagicReadsLikeNg) {
    GuideWriter w = twoMenuGuide();
    const NgFile ng = openBytes(w.build());
    w.magic = "EH";
    const NgFile eh = openBytes(w.build());
    ASSERT_FALSE(eh.error());
    EXPECT_EQ(eh.title(), ng.title());
    EXPECT_EQ(eh.menus(), ng.menus());
    // Each line of an entry's text ends in a carriage return and line feed, even when there is
    // just one line.
    EXPECT_EQ(eh.menuItemEntry(1, 1).text(), u"Alpha\r\n");
}

TEST(NgFileOpen, ReadsMenusAndTheirEntries) {
    TempDir dir;
    const GuideWriter w = twoMenuGuide();
    NgFile ng = NgFile::probe(dir.write("g.ng", w.build()));
    ng.open();
    EXPECT_TRUE(ng.isOpen());
    ASSERT_TRUE(ng.menus());
    // The ampersand in a menu title is kept, not taken out as a marker.
    const std::vector<NgMenu> expected = {{u"&First", {u"Alpha text", u"The list"}},
                                          {u"Second", {u"Beta \u2665text"}}};
    EXPECT_EQ(*ng.menus(), expected);
    ASSERT_EQ(ng.menuRecords()->size(), 2u);
    EXPECT_EQ(ng.menuItemEntry(1, 1).text(), u"Alpha\r\n");
    EXPECT_EQ(ng.menuItemEntry(2, 1).text(), u"Beta\r\n");
    const NgEntry list = ng.menuItemEntry(1, 2);
    EXPECT_TRUE(list.isShort());
    EXPECT_EQ(list.items(), (TextList{u"to alpha", u"to beta"}));
    EXPECT_EQ(list.itemOffsets(), (std::vector<std::int32_t>{w.offsetOf(0), w.offsetOf(1)}));
    // Numbers outside the menus lead nowhere.
    for (const auto& [m, j] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}, {2, 2}, {-1, -1}}) {
        // Menus and items are numbered from 1, so 0 is as far outside as 3. The pair {2, 2} names
        // an existing menu that has just one item.
        EXPECT_EQ(ng.menuItemOffset(m, j), kNoEntry);
        EXPECT_FALSE(ng.menuItemEntry(m, j).isRecord());
    }
}

// A guide read as stored and then taken in a code page reads as the guide opened in that code
// page, without opening its file again.
TEST(NgFileOpen, InACodePageReadsAsOpenedInIt) {
    TempDir dir;
    GuideWriter w = twoMenuGuide();
    // These bytes are chosen because they differ between tables: 0x9B is a cent sign in page 437,
    // a slashed o in 850 and a Cyrillic letter in 866, but a control character in Latin-1.
    w.title = "Gu\x82ide \x9b";
    w.credits = {"\x84\x94 by someone"};
    const std::string path = dir.write("g.ng", w.build());
    for (const int page : {437, 850, 866}) {
        const NgFile stored = NgFile::readWhole(path, &latin1());
        // The result is a guide of its own; the stored one keeps its Latin-1 texts, which the
        // comparisons below depend on.
        const NgFile taken = stored.inCodePage(codePageTable(page));
        const NgFile opened = NgFile::readWhole(path, codePageTable(page));
        ASSERT_FALSE(taken.error()) << page;
        EXPECT_EQ(&taken.codePage(), codePageTable(page));
        EXPECT_EQ(taken.title(), opened.title()) << page;
        EXPECT_EQ(taken.credits(), opened.credits()) << page;
        EXPECT_EQ(taken.menus(), opened.menus()) << page;
        EXPECT_EQ(taken.menuItemEntry(2, 1).text(), opened.menuItemEntry(2, 1).text()) << page;
        // Without this, a conversion that did nothing could go unnoticed wherever the pages agree.
        EXPECT_NE(taken.title(), stored.title()) << page;
        // The bytes held are the stored guide's, not a second read of the file.
        EXPECT_EQ(taken.storedBytes().data(), stored.storedBytes().data()) << page;
    }
    // A guide that could not be opened stays so, with its reason.
    const NgFile missing = NgFile::readWhole(dir.path("none.ng"), &latin1());
    const NgFile taken = missing.inCodePage(codePageTable(850));
    EXPECT_FALSE(taken.isOpen());
    EXPECT_EQ(taken.error(), missing.error());
}

// In menus 0xFF is one fixed blank: a byte after it is a character of its own.
TEST(NgFileOpen, MenuFixedSpacesAndEscapes) {
    GuideWriter w;
    const int e = w.addLong({"x"});
    // The codes ^B and ^N vanish from the title, and ^C41 becomes the character with hexadecimal
    // code 41, so "a^C41b" reads "aAb". Three 0xFF bytes give three blanks.
    w.addMenu(
        {"^BMenu^N", {{"One\xFF\xFF\xFFTwo", Target::to(e)}, {"a^C41b", Target::to(e)}}, {}, {}});
    const NgFile ng = openBytes(w.build());
    EXPECT_EQ((*ng.menus())[0].title, u"Menu");
    EXPECT_EQ((*ng.menus())[0].items, (std::vector<std::u16string>{u"One   Two", u"aAb"}));
}

TEST(NgFileOpen, GuideWithoutMenusLeadsToTheFirstRecord) {
    GuideWriter w;
    w.addLong({"First entry"});
    w.addLong({"Second entry"});
    const NgFile ng = openBytes(w.build());
    ASSERT_TRUE(ng.menus());
    EXPECT_TRUE(ng.menus()->empty());
    // With no menus the numbers do not matter: even {0, 0}, which leads nowhere in a guide with
    // menus, gives the first record.
    for (const auto& [m, j] : {std::pair{1, 1}, {0, 0}, {7, 9}}) {
        const NgEntry e = ng.menuItemEntry(m, j);
        EXPECT_EQ(e.offset(), kFirstRecord);
        EXPECT_EQ(e.text(), u"First entry\r\n");
    }
}

TEST(NgFileOpen, MenuWithOnlyATitleHasNoItems) {
    GuideWriter w;
    w.addMenu({"Lonely", {}, {}, {}});
    const NgFile ng = openBytes(w.build());
    ASSERT_EQ(ng.menus()->size(), 1u);
    EXPECT_EQ((*ng.menus())[0].title, u"Lonely");
    EXPECT_TRUE((*ng.menus())[0].items.empty());
}

TEST(NgFileOpen, DamagedMenus) {
    // A count or length left empty keeps what the writer would store. The field menus is a lower
    // bound, whereas firstItems must match exactly.
    struct Case {
        const char* name;
        std::optional<std::int16_t> stringCount, bodyLength;
        std::optional<std::uint8_t> menuCount;
        std::size_t menus;
        std::size_t firstItems;
    };
    // Zero or negative values leave the menu its title but no items; values that are too large are
    // cut to what is there, so a count of 30000 still gives the two real items.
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
        ASSERT_TRUE(ng.menus()) << c.name;
        ASSERT_GE(ng.menus()->size(), c.menus) << c.name;
        // A stored count of 200 with one real menu may yield further menus from whatever bytes
        // follow, but no more than the count.
        EXPECT_LE(ng.menus()->size(), 200u);
        EXPECT_EQ((*ng.menus())[0].items.size(), c.firstItems) << c.name;
        // The entries' contents are not checked; reading each one shows that damaged menus can be
        // followed without a crash. The loops count from 0, hence the added 1.
        for (std::size_t m = 0; m < ng.menus()->size(); ++m)
            for (std::size_t j = 0; j < (*ng.menus())[m].items.size(); ++j)
                ng.menuItemEntry(static_cast<int>(m + 1), static_cast<int>(j + 1));
    }
}

TEST(NgFileOpen, OpenAgainRereadsAndCloseKeepsTexts) {
    NgFile ng = openBytes(twoMenuGuide().build());
    // A copy by value, so the comparisons after close() and open() do not set the guide's menus
    // against themselves.
    const auto menus = ng.menus();
    ng.close();
    EXPECT_FALSE(ng.isOpen());
    EXPECT_EQ(ng.menus(), menus);
    EXPECT_EQ(ng.title(), u"Two Menus");
    EXPECT_TRUE(ng.open());
    EXPECT_TRUE(ng.isOpen());
    EXPECT_EQ(ng.menus(), menus);
}

TEST(NgFileOpen, EntriesOfAClosedGuideComeOutEmpty) {
    NgFile ng = openBytes(twoMenuGuide().build());
    NgEntry e = ng.menuItemEntry(1, 1);
    EXPECT_EQ(e.text(), u"Alpha\r\n");
    ng.close();
    // The entry was filled while the guide was open. Reading the same offset again after close()
    // finds no record and clears the old text.
    e.read(e.offset());
    EXPECT_FALSE(e.isRecord());
    EXPECT_TRUE(e.text().empty());
}

TEST(NgFileOpen, OpensReadOnlyFiles) {
    TempDir dir;
    const std::string path = dir.write("ro.ng", twoMenuGuide().build());
    namespace fs = std::filesystem;
    // Replaces the permissions with read alone, so for an ordinary user an open that asked to
    // write would be refused.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    NgFile ng = NgFile::probe(path);
    ng.open();
    EXPECT_TRUE(ng.isOpen());
    EXPECT_EQ(ng.menuItemEntry(2, 1).text(), u"Beta\r\n");
}

TEST(NgFileOpen, AGuideReplacedByAnotherFileIsNotOpened) {
    TempDir dir;
    const std::string path = dir.write("g.ng", twoMenuGuide().build());
    NgFile ng = NgFile::probe(path);
    ASSERT_FALSE(ng.error());
    // The swap comes after a successful probe, so open() must judge the file afresh rather than
    // rely on the earlier result. Three bytes with a wrong magic give NotAGuide, not TooShort.
    dir.write("g.ng", {'X', 'Y', 'Z'});
    EXPECT_FALSE(ng.open());
    EXPECT_EQ(ng.error(), OpenError::NotAGuide);
    EXPECT_FALSE(ng.isOpen());
    EXPECT_FALSE(ng.menus());
    EXPECT_EQ(ng.title(), u"Two Menus"); // kept from before
}

} // namespace
} // namespace quillo
