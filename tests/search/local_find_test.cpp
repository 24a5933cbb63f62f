// Finding a text in one entry.
#include "search/local_find.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using Items = TextList;

// In a list, pos is the 1-based number of the last match, 0 for none yet; the search resumes at
// the item after it and a miss puts pos back to 0.
TEST(LocalFind, ListsStepFromMatchToMatchWithoutWrapping) {
    const Items items = {u"Alpha one", u"beta", u"ALPHABET", u"gamma", u"alpha"};
    const Needle seek(QStringLiteral("  alpha "));
    struct Step {
        int pos;
        int found;
        int after;
    };
    // From 1 the search skips "beta" and gives 3. From 5, the last item, it gives 0 instead of
    // wrapping to item 1; 7 also misses, while -3 counts as the start.
    const Step steps[] = {{0, 1, 1}, {1, 3, 3}, {3, 5, 5}, {5, 0, 0},
                          {0, 1, 1}, {7, 0, 0}, {4, 5, 5}, {-3, 1, 1}};
    for (const Step& s : steps) {
        int pos = s.pos;
        EXPECT_EQ(findNext(items, seek, pos), s.found) << "from " << s.pos;
        EXPECT_EQ(pos, s.after) << "from " << s.pos;
    }
}

TEST(LocalFind, MatchesNeverSpanTwoItems) {
    const Items items = {u"ab", u"cd"};
    int pos = 0;
    EXPECT_EQ(findNext(items, Needle(QStringLiteral("bc")), pos), 0);
    EXPECT_EQ(findNext(Items{}, Needle(QStringLiteral("x")), pos), 0);
}

// In a text, pos is the 0-based offset to look from, left one past the start of a hit, so "AA" in
// "aaaa" is found at 0, 1 and 2. The miss from 3 resets pos, and the fifth call finds 0 again.
TEST(LocalFind, TextsFindOverlappingMatchesAndStopAtTheEnd) {
    const std::u16string text = u"aaaa";
    const Needle seek(QStringLiteral("AA"));
    int pos = 0;
    for (const int expected : {0, 1, 2, -1, 0})
        EXPECT_EQ(findNext(text, seek, pos), expected);
    EXPECT_EQ(pos, 1);
}

TEST(LocalFind, TextCases) {
    struct Case {
        const char16_t* text;
        const char* seek;
        int pos;
        int found;
        int after;
    };
    // Here -1 means not found, since 0 is a valid offset. A pos at or beyond the text's length is
    // a plain miss, and so is a needle of blanks only.
    const Case cases[] = {
        {u"Hello world\r\n", "WORLD", 0, 6, 7},
        {u"Hello world\r\n", "hello", 0, 0, 1},
        {u"Hello world\r\n", "hello", 1, -1, 0},
        {u"line\r\nnext", "e\r\nn", 0, 3, 4},
        {u"abc", "abcd", 0, -1, 0},
        {u"abc", "c", 3, -1, 0},
        {u"abc", "c", 99, -1, 0},
        {u"\u00e9t\u00e9 \u00c9T\u00c9", "\u00c9t\u00e9", 1, 4, 5},
        {u"abc", "   ", 0, -1, 0},
    };
    for (const Case& c : cases) {
        int pos = c.pos;
        EXPECT_EQ(findNext(std::u16string(c.text), Needle(QString::fromUtf8(c.seek)), pos), c.found)
            << c.seek;
        EXPECT_EQ(pos, c.after) << c.seek;
    }
}

TEST(LocalFind, NormalisedSearchIgnoresCaseAndSurroundingBlanks) {
    EXPECT_EQ(normalisedSearch(QStringLiteral("  Foo bar  ")),
              normalisedSearch(QStringLiteral("FOO BAR")));
    EXPECT_NE(normalisedSearch(QStringLiteral("foo")), normalisedSearch(QStringLiteral("fob")));
}

} // namespace
} // namespace quillo
