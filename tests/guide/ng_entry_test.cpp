// Entries: lists with their targets, texts with see-also items and links, damaged records.
#include "guide/ng_entry.h"
#include "guide_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillo {
namespace {

using namespace testing;
using Offsets = std::vector<std::int32_t>;

// Lines, menus and menu items are stored counting from 0 and told counting from 1: the stored 6, 1
// and 3 come back as 7, 2 and 4. Offsets come back as stored, and a neighbour that was never set
// is -1.
TEST(NgEntry, ShortEntryHoldsItemsAndTargets) {
    GuideWriter w;
    EntrySpec list;
    list.isShort = true;
    // An item without a target and an item without text both keep their places, so that items and
    // offsets can be matched by index.
    list.items = {{"one", Target::at(1000)},
                  {"two" + blanks(2) + "!", Target::none()},
                  {"", Target::at(2000)}};
    list.from = Target::at(4242);
    list.fromLine = 6;
    list.menu = 1;
    list.menuItem = 3;
    const int id = w.addEntry(list);
    const NgFile ng = openBytes(w.build());
    const NgEntry e = ng.entryAt(w.offsetOf(id));
    EXPECT_TRUE(e.isRecord());
    EXPECT_TRUE(e.isShort());
    EXPECT_EQ(e.items(), (TextList{u"one", u"two  !", u""}));
    EXPECT_EQ(e.itemOffsets(), (Offsets{1000, -1, 2000}));
    EXPECT_TRUE(e.seeAlso().empty());
    EXPECT_TRUE(e.text().empty());
    EXPECT_EQ(e.offset(), w.offsetOf(id));
    EXPECT_EQ(e.parent(), 4242);
    EXPECT_EQ(e.parentLine(), 7);
    EXPECT_EQ(e.menu(), 2);
    EXPECT_EQ(e.menuItem(), 4);
    EXPECT_EQ(e.previous(), -1);
    EXPECT_EQ(e.next(), -1);
    EXPECT_EQ(e.header().size(), 26u);
}

// Every line of the text ends in CR LF, the last one too, so an empty line gives a bare CR LF and
// no lines give an empty text. Damage to the see-also part must cost neither the text nor the
// links to the neighbours.
TEST(NgEntry, LongEntryTextsAndSeeAlso) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<Link> seeAlso;
        // Left empty, these keep what the writer works out; a value replaces it in the record,
        // even one that doesn't fit.
        std::optional<std::int16_t> seeAlsoPos, seeAlsoCount;
        std::u16string text;
        TextList see;
        Offsets seeOff;
    };
    // In the escapes case ^B and ^N only switch formatting and leave no characters, the blank run
    // becomes three spaces, and ^C18 is the character with hex code 18, an up arrow. A see-also
    // position of 0 or one beyond the body gives no see-also items, while a count of 9000 is cut
    // to the one item that is there.
    const Case cases[] = {
        {"two lines", {"first", "second"}, {}, {}, {}, u"first\r\nsecond\r\n", {}, {}},
        {"no lines", {}, {}, {}, {}, u"", {}, {}},
        {"empty lines", {"", "", "x"}, {}, {}, {}, u"\r\n\r\nx\r\n", {}, {}},
        {"escapes and runs",
         {"^BAX^N" + blanks(3) + "^C18"},
         {},
         {},
         {},
         u"AX   \u2191\r\n",
         {},
         {}},
        {"two see-also",
         {"text"},
         {{"Alpha", Target::at(900)}, {"Beta", Target::at(-1)}},
         {},
         {},
         u"text\r\n",
         {u"Alpha", u"Beta"},
         {900, -1}},
        {"see-also position 0", {"text"}, {{"Alpha", Target::at(900)}}, 0, {}, u"text\r\n", {}, {}},
        {"see-also count 0", {"text"}, {}, {}, 0, u"text\r\n", {}, {}},
        {"see-also count beyond the block",
         {"t"},
         {{"A", Target::at(900)}},
         {},
         9000,
         u"t\r\n",
         {u"A"},
         {900}},
        {"see-also position beyond the body",
         {"t"},
         {{"A", Target::at(900)}},
         20000,
         {},
         u"t\r\n",
         {},
         {}},
    };
    for (const Case& c : cases) {
        GuideWriter w;
        EntrySpec recipe;
        recipe.lines = c.lines;
        recipe.seeAlso = c.seeAlso;
        recipe.seeAlsoPos = c.seeAlsoPos;
        recipe.seeAlsoCount = c.seeAlsoCount;
        recipe.prev = Target::at(500);
        recipe.next = Target::at(600);
        const int id = w.addEntry(recipe);
        // The guide is a temporary that is gone after this line, so the entry must not depend on
        // it for the checks below.
        const NgEntry e = openBytes(w.build()).entryAt(w.offsetOf(id));
        EXPECT_FALSE(e.isShort()) << c.name;
        EXPECT_EQ(e.text(), c.text) << c.name;
        EXPECT_TRUE(e.items().empty()) << c.name;
        EXPECT_EQ(e.seeAlso(), c.see) << c.name;
        EXPECT_EQ(e.seeAlsoOffsets(), c.seeOff) << c.name;
        EXPECT_EQ(e.previous(), 500);
        EXPECT_EQ(e.next(), 600);
    }
}

// A colour of -1 stands for no colour of its own.
TextStyle styled(bool bold, bool underline, bool reverse, int colour = -1) {
    TextStyle s;
    s.bold = bold;
    s.underline = underline;
    s.reverse = reverse;
    s.colour = colour;
    return s;
}

// Runs of a long entry count in the whole text, CR LF included; formatting never runs past the
// end of its line, whether the line closes it or not.
TEST(NgEntry, LongEntryStyleRunsInOffsetsOfTheWholeText) {
    GuideWriter w;
    const int id = w.addLong({"^Bab^B cd", "x^A1Ey", "plain", "^Uopen", "z", "^R" + blanks(3)},
                             {{"^Bsee^B", Target::at(900)}});
    const NgEntry e = openBytes(w.build()).entryAt(w.offsetOf(id));
    // Fatal on a mismatch, because the offsets below mean nothing in another text.
    ASSERT_EQ(e.text(), u"ab cd\r\nxy\r\nplain\r\nopen\r\nz\r\n   \r\n");
    // The first line takes 5 characters and its CR LF 2, so "xy" starts at 7 and its coloured y is
    // at 8. "plain" starts at 11 and "open" at 18, where the underline ends after 4 characters
    // although nothing closes it. The blanks start at 27. The bold see-also item adds no run here.
    const StyleRuns expected = {{0, 2, styled(true, false, false)},
                                {8, 1, styled(false, false, false, 0x1E)},
                                {18, 4, styled(false, true, false)},
                                {27, 3, styled(false, false, true)}};
    EXPECT_EQ(e.textStyles(), expected);
    EXPECT_EQ(e.seeAlso(), (TextList{u"see"}));
    EXPECT_TRUE(e.itemStyles().empty());
}

TEST(NgEntry, ShortEntryStyleRunsPerItem) {
    GuideWriter w;
    const int styledList = w.addShort({{"plain", Target::none()},
                                       {"a ^Bbold^B", Target::none()},
                                       {"^Uopen", Target::none()},
                                       {"after", Target::none()}});
    const int plainList = w.addShort({{"one", Target::none()}, {"two^^", Target::none()}});
    const int plainText = w.addLong({"no ^C41 formatting"});
    const NgFile ng = openBytes(w.build());
    NgEntry e = ng.entryAt(w.offsetOf(styledList));
    ASSERT_EQ(e.items(), (TextList{u"plain", u"a bold", u"open", u"after"}));
    // One list of runs per item, empty for a plain one, with offsets that start again in each
    // item: "bold" is at 2 in "a bold". The underline left open in the third item must not reach
    // the fourth.
    const std::vector<StyleRuns> expected = {
        {}, {{2, 4, styled(true, false, false)}}, {{0, 4, styled(false, true, false)}}, {}};
    EXPECT_EQ(e.itemStyles(), expected);
    EXPECT_EQ(e.itemStyles(1), expected[1]);
    // The list has items 0 to 3; an index past them gives no runs.
    EXPECT_TRUE(e.itemStyles(4).empty());
    EXPECT_TRUE(e.textStyles().empty());

    // Reading another entry into the same object leaves none of the runs behind.
    e.read(w.offsetOf(plainList));
    // A list without any formatting has no run lists at all, not one empty list for each of its
    // two items.
    EXPECT_TRUE(e.itemStyles().empty());
    EXPECT_EQ(e.items(), (TextList{u"one", u"two^"}));
    e.read(w.offsetOf(plainText));
    EXPECT_TRUE(e.textStyles().empty());
    EXPECT_TRUE(e.itemStyles().empty());
}

// Both counts claim more than was written: 3 see-also items where there are 2, and 5 lines where
// there are 2. Texts and offsets must be cut to the same length, or an index valid in one would
// run past the other.
TEST(NgEntry, CountsAreCutToTheItemsTheBodyHolds) {
    GuideWriter w;
    EntrySpec text;
    text.lines = {"t"};
    text.seeAlso = {{"A", Target::at(900)}, {"B", Target::at(901)}};
    text.seeAlsoCount = 3; // the third offset would run into the texts
    const int t = w.addEntry(text);
    EntrySpec list;
    list.isShort = true;
    list.items = {{"x", Target::at(800)}, {"y", Target::at(801)}};
    list.lineCount = 5;
    const int l = w.addEntry(list);
    const NgFile ng = openBytes(w.build());
    const NgEntry e = ng.entryAt(w.offsetOf(t));
    EXPECT_EQ(e.seeAlso(), (TextList{u"A", u"B"}));
    EXPECT_EQ(e.seeAlsoOffsets(), (Offsets{900, 901}));
    const NgEntry s = ng.entryAt(w.offsetOf(l));
    EXPECT_EQ(s.items(), (TextList{u"x", u"y"}));
    EXPECT_EQ(s.itemOffsets(), (Offsets{800, 801}));
}

// A kind word such as 5 or -1 is neither refused nor taken for a list: the record reads as a text.
TEST(NgEntry, AnyNonZeroKindIsALongEntry) {
    for (const int kind : {1, 2, 5, -1}) {
        GuideWriter w;
        EntrySpec recipe;
        recipe.lines = {"line"};
        recipe.kindWord = static_cast<std::int16_t>(kind);
        const int id = w.addEntry(recipe);
        const NgEntry e = openBytes(w.build()).entryAt(w.offsetOf(id));
        EXPECT_FALSE(e.isShort()) << kind;
        EXPECT_EQ(e.text(), u"line\r\n");
    }
}

TEST(NgEntry, AMenuRecordReadAsAnEntryIsALongEntry) {
    GuideWriter w;
    const int e = w.addLong({"x"});
    w.addMenu({"Menu", {{"item", Target::to(e)}}, {}, {}});
    // Menus are written ahead of the entries, so the first record of this guide is the menu and
    // not the entry added before it.
    const NgEntry menu = openBytes(w.build()).entryAt(kFirstRecord);
    EXPECT_TRUE(menu.isRecord());
    EXPECT_FALSE(menu.isShort());
}

// The entries are chained from a to b to the list, so that one copy can step through two texts and
// then change kind. After each step the entry it was copied from must still tell what it told
// before, which shows that copies share no contents that reading would change.
TEST(NgEntry, ReadingACopyLeavesTheOriginalAlone) {
    GuideWriter w;
    const int a = w.addLong({"A text"}, {{"see", Target::at(700)}});
    const int list = w.addShort({{"item", Target::to(a)}});
    const int b = w.addLong({"B text"});
    w.chain({a, b});
    w.entry(b).next = Target::to(list);
    const NgFile ng = openBytes(w.build());

    const NgEntry first = ng.entryAt(w.offsetOf(a));
    NgEntry copy = first;
    // Steps the copy from a to b. Since b has no see-also items, an item still there afterwards
    // would be left over from a.
    copy.read(copy.next());
    EXPECT_EQ(copy.text(), u"B text\r\n");
    EXPECT_TRUE(copy.seeAlso().empty());
    EXPECT_EQ(first.text(), u"A text\r\n");
    EXPECT_EQ(first.seeAlso(), (TextList{u"see"}));
    EXPECT_EQ(first.next(), w.offsetOf(b));

    const NgEntry listEntry = ng.entryAt(w.offsetOf(list));
    NgEntry listCopy = listEntry;
    listCopy.read(w.offsetOf(b));
    EXPECT_EQ(listEntry.items(), (TextList{u"item"}));
    EXPECT_EQ(listEntry.itemOffsets(), (Offsets{w.offsetOf(a)}));
    // The second step lands on the list, so the copy turns from a long entry into a short one.
    copy.read(copy.next());
    EXPECT_TRUE(copy.isShort());
    EXPECT_EQ(copy.items(), listEntry.items());
}

// Everything an entry tells, compared: the entry read over another and one read fresh.
void expectSameEntry(const NgEntry& over, const NgEntry& fresh) {
    // These checks don't stop at the first difference, so one run shows everything left over from
    // the earlier entry. A new property of an entry needs a line here, or the test below won't
    // notice when it goes stale.
    EXPECT_EQ(over.isRecord(), fresh.isRecord());
    EXPECT_EQ(over.offset(), fresh.offset());
    EXPECT_EQ(over.header(), fresh.header());
    EXPECT_EQ(over.isShort(), fresh.isShort());
    EXPECT_EQ(over.text(), fresh.text());
    EXPECT_EQ(over.textStyles(), fresh.textStyles());
    EXPECT_EQ(over.items(), fresh.items());
    EXPECT_EQ(over.itemStyles(), fresh.itemStyles());
    EXPECT_EQ(over.itemOffsets(), fresh.itemOffsets());
    EXPECT_EQ(over.seeAlso(), fresh.seeAlso());
    EXPECT_EQ(over.seeAlsoOffsets(), fresh.seeAlsoOffsets());
    EXPECT_EQ(over.menu(), fresh.menu());
    EXPECT_EQ(over.menuItem(), fresh.menuItem());
    EXPECT_EQ(over.parent(), fresh.parent());
    EXPECT_EQ(over.parentLine(), fresh.parentLine());
    EXPECT_EQ(over.previous(), fresh.previous());
    EXPECT_EQ(over.next(), fresh.next());
}

// Reading over an entry may reuse what it holds, so anything not reset would show up in the next
// one. The styled text sets its origin, menu, neighbours, formatting and see-also items, giving
// each of them a value that could be left behind.
TEST(NgEntry, ReadingOverAnEntryGivesWhatAFreshReadGives) {
    GuideWriter w;
    EntrySpec text;
    text.lines = {"a ^Bbold^B line", "\xFF\x05indented ^A1Fcolour", "", "last"};
    text.seeAlso = {{"^Usee^U", Target::at(900)}, {"other", Target::none()}};
    text.from = Target::at(400);
    text.fromLine = 2;
    text.menu = 1;
    text.menuItem = 3;
    text.prev = Target::at(500);
    text.next = Target::at(600);
    const int styledText = w.addEntry(text);
    const int plainText = w.addLong({"plain"});
    const int styledList = w.addShort({{"^Bone^B", Target::at(1000)}, {"two", Target::none()}});
    std::vector<Link> many;
    // With 40 items this list is far longer than the others, so reading one of those over it has
    // to shrink every list.
    for (int i = 0; i < 40; ++i)
        many.push_back({"item " + std::to_string(i) + " \xC4\xC4", Target::at(2000 + i)});
    const int longList = w.addShort(many);
    const NgFile ng = openBytes(w.build());
    // Entries of every kind, and offsets that hold no record.
    const std::int32_t offsets[] = {w.offsetOf(styledText),
                                    w.offsetOf(plainText),
                                    w.offsetOf(styledList),
                                    w.offsetOf(longList),
                                    100,
                                    static_cast<std::int32_t>(ng.fileSize()) - 10,
                                    kNoEntry};
    // All 49 ordered pairs, each offset over itself included. Offset 100 lies before the first
    // record, and 10 bytes before the end there is no room for a header, so an entry is also read
    // over nothing and nothing over an entry.
    for (const std::int32_t before : offsets)
        for (const std::int32_t offset : offsets) {
            SCOPED_TRACE("read at " + std::to_string(offset) + " over the entry at " +
                         std::to_string(before));
            // A new entry for each pair, so that what one pair leaves behind can't hide or cause a
            // difference in the next.
            NgEntry e = ng.entryAt(before);
            e.readOver(offset);
            expectSameEntry(e, ng.entryAt(offset));
        }
}

// Damaged records: each gives an entry whose lists stay parallel and bounded by the file.
TEST(NgEntry, DamagedRecords) {
    struct Case {
        const char* name;
        bool isShort;
        std::optional<std::int16_t> bodyLength, lineCount;
        std::size_t truncateBy; // bytes cut off the end of the file
        std::size_t items;      // expected items of a short entry
        std::u16string text;    // expected text of a long entry
    };
    // The short record has 12 bytes of offsets, 4 for each item, and 9 bytes of texts with their
    // NULs. Cutting off 17 of those 21 leaves one offset and so one item. Cutting off 4 leaves all
    // three offsets, so there are still three items, the last with nothing left of its text. The
    // long record has the 9 bytes of text alone, and without the last 4 it ends after "cd", giving
    // two lines.
    const Case cases[] = {
        {"negative body length", true, -5, {}, 0, 0, u""},
        {"negative body length, long", false, -5, {}, 0, 0, u""},
        {"negative line count", true, {}, -3, 0, 0, u""},
        {"negative line count, long", false, {}, -3, 0, 0, u""},
        {"line count beyond the body", true, {}, 30000, 0, 3, u""},
        {"line count beyond the body, long", false, {}, 30000, 0, 0, u"ab\r\ncd\r\nef\r\n"},
        {"body length beyond the file", true, 30000, {}, 0, 3, u""},
        {"body length beyond the file, long", false, 30000, {}, 0, 0, u"ab\r\ncd\r\nef\r\n"},
        {"truncated file", true, {}, {}, 4, 3, u""},
        {"truncated file, long", false, {}, {}, 4, 0, u"ab\r\ncd\r\n"},
        {"truncated slots", true, {}, {}, 17, 1, u""},
    };
    for (const Case& c : cases) {
        GuideWriter w;
        EntrySpec recipe;
        recipe.isShort = c.isShort;
        if (c.isShort)
            recipe.items = {
                {"ab", Target::at(400)}, {"cd", Target::at(500)}, {"ef", Target::at(600)}};
        else
            recipe.lines = {"ab", "cd", "ef"};
        recipe.bodyLength = c.bodyLength;
        recipe.lineCount = c.lineCount;
        const int id = w.addEntry(recipe);
        auto bytes = w.build();
        // The record is the last in the file, so the bytes cut off are its own.
        bytes.resize(bytes.size() - c.truncateBy);
        const NgEntry e = openBytes(bytes).entryAt(w.offsetOf(id));
        // Damage in the body or its counts doesn't unmake the record, as its header is still
        // whole.
        EXPECT_TRUE(e.isRecord()) << c.name;
        EXPECT_EQ(e.items().size(), c.items) << c.name;
        EXPECT_EQ(e.itemOffsets().size(), e.items().size()) << c.name;
        EXPECT_EQ(e.text(), c.text) << c.name;
        EXPECT_TRUE(e.textStyles().empty()) << c.name;
    }
}

// Bytes in memory that remember how far into the file every read asked to go.
class WatchedSource final : public ByteSource {
public:
    explicit WatchedSource(std::vector<std::uint8_t> bytes)
        : m_inner(memorySource(std::move(bytes))) {}
    std::size_t readAt(std::uint64_t pos, std::span<std::uint8_t> out) const override {
        // Notes where the request ends, not how much came back: the inner source may return fewer
        // bytes, which would hide a buffer sized too large.
        m_furthest = std::max(m_furthest, pos + out.size());
        return m_inner->readAt(pos, out);
    }
    std::uint64_t size() const override { return m_inner->size(); }
    std::uint64_t furthest() const { return m_furthest; }

private:
    std::unique_ptr<ByteSource> m_inner;
    // Mutable because readAt is const. It is a plain number, so this source is for one thread at a
    // time.
    mutable std::uint64_t m_furthest = 0;
};

// A body length from a damaged header sizes no buffer beyond what the file holds.
TEST(NgEntry, ReadsAskForNoMoreThanTheFileHolds) {
    struct Case {
        const char* name;
        std::size_t lines; // of 99 bytes each
        std::int16_t bodyLength;
    };
    // Each line is 98 characters and a NUL, so 60 lines make the 5940 bytes that the last case
    // states truthfully. The other two claim 30000 bytes, more than their files hold.
    const Case cases[] = {
        {"small record, small file", 2, 30000},
        {"record longer than the first read, stated longer still", 60, 30000},
        {"record as long as it says", 60, 5940},
    };
    for (const Case& c : cases) {
        GuideWriter w;
        EntrySpec recipe;
        recipe.lines.assign(c.lines, std::string(98, 'x'));
        recipe.bodyLength = c.bodyLength;
        const int id = w.addEntry(recipe);
        const auto bytes = w.build();
        auto source = std::make_unique<WatchedSource>(bytes);
        const WatchedSource& watched = *source;
        // The entry is built on a handle directly, not through a guide, so that the test can reach
        // the source under it. The handle isn't asked to hold the whole file.
        const auto file = std::make_shared<const GuideHandle>(std::move(source));
        const NgEntry e(w.offsetOf(id), file);
        EXPECT_TRUE(e.isRecord()) << c.name;
        // A line's 98 characters gain CR LF when decoded, which makes 100 for each line.
        EXPECT_EQ(e.text().size(), c.lines * 100) << c.name;
        EXPECT_LE(watched.furthest(), bytes.size()) << c.name;
    }
}

// An entry needs a whole header of 26 bytes inside the file, so 25 bytes before the end is the
// last offset that fails for lack of room. Adding the header's size to INT32_MAX would overflow 32
// bits, so the range check has to hold there as well.
TEST(NgEntry, OffsetsThatHoldNoRecordGiveAnEmptyEntry) {
    GuideWriter w;
    const int id = w.addLong({"only"});
    const auto bytes = w.build();
    const NgFile ng = openBytes(bytes);
    const auto size = static_cast<std::int32_t>(bytes.size());
    for (const std::int32_t offset :
         {-1, -378, 0, 100, 377, size - 25, size, size + 1, INT32_MAX}) {
        const NgEntry e = ng.entryAt(offset);
        EXPECT_FALSE(e.isRecord()) << offset;
        // The offset asked for is kept even though nothing was read, so a caller can tell which
        // one failed.
        EXPECT_EQ(e.offset(), offset);
        EXPECT_FALSE(e.isShort());
        EXPECT_TRUE(e.text().empty());
        EXPECT_EQ(e.next(), -1);
        EXPECT_EQ(e.previous(), -1);
    }
    // An offset into the middle of a record reads whatever lies there, within the file.
    const NgEntry middle = ng.entryAt(w.offsetOf(id) + 3);
    // The record is 26 bytes of header and 5 of text, so 28 bytes are left from its fourth byte
    // on, enough to pass as a header. Its numbers are then meaningless, but the lists must still
    // match in length.
    EXPECT_TRUE(middle.isRecord());
    EXPECT_EQ(middle.itemOffsets().size(), middle.items().size());
}

} // namespace
} // namespace quillo
