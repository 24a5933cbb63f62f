// Breaking a text into printed lines and placing the lines on pages.
#include "print/page_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using quillo::print::kPrintLineWidth;
using quillo::print::layoutPages;
using quillo::print::PageLayout;
using quillo::print::PlacedText;
using quillo::print::printHeading;
using quillo::print::printLines;

namespace {

QString run(char c, int n) {
    return QString(n, QChar::fromLatin1(c));
}

/// `count` words "abcd" with one blank between them.
QString words(int count) {
    // 51 such words take 51 * 4 + 50 = 254 characters, exactly one full printed line.
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("abcd");
    return out.join(u' ');
}

/// A text of `count` lines "line 1", "line 2" ..., each ended by CR LF.
QString numberedLines(int count) {
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    return text;
}

// The name doubles as the name of the generated test, so it may hold only letters, digits and
// underscores and has to be unique in its table.
struct LinesCase {
    std::string name;
    QString text;
    QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure;
// without it the raw bytes of the struct would be shown.
void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(PrintLinesTest, BreaksAsTheRuleSays) {
    const LinesCase& c = GetParam();
    const QStringList got = printLines(c.text);
    // The loop below indexes both lists, so a wrong count has to end the test here; the message
    // shows the lines found, joined by bars.
    ASSERT_EQ(got.size(), c.expected.size()) << got.join(u'|').toStdString();
    // Comparing as std::string makes GoogleTest print readable text when a line differs.
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].toStdString(), c.expected[i].toStdString()) << "line " << i;
    for (const QString& line : got)
        EXPECT_LE(line.size(), kPrintLineWidth);
}

// The width is 254 characters, counted after tabs are expanded to the next multiple of four:
// "\tx\ty" puts x after 4 blanks and y after 8 characters. A line that is too long breaks at a
// blank, and the blanks at the break vanish. Leading blanks are no place to break: 10 blanks and
// 300 b's give 10 + 244 characters, then the other 56. In the same way a tab and 251 a's make 255
// characters, so one "a" moves down and stands before " z". CR LF together count as one line end,
// a lone CR or LF as one each.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintLinesTest,
    ::testing::Values(
        LinesCase{"empty_text", "", {}},
        LinesCase{"crlf_after_every_line", "one\r\ntwo\r\n", {"one", "two"}},
        LinesCase{"last_line_without_crlf", "one\r\ntwo", {"one", "two"}},
        LinesCase{"empty_lines_kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        LinesCase{"only_a_line_end", "\r\n", {""}},
        LinesCase{"lone_lf_cr_and_paragraph_separator",
                  QStringLiteral("a\nb\rc\u2029d"),
                  {"a", "b", "c", "d"}},
        LinesCase{"tabs_to_next_multiple_of_four",
                  "\tx\ty\r\nabcd\te\r\nab\t\tc",
                  {"    x   y", "abcd    e", "ab      c"}},
        LinesCase{"exactly_254_kept_whole", run('a', 254), {run('a', 254)}},
        LinesCase{"word_passing_column_254_starts_next_line",
                  run('a', 250) + " bcdefg",
                  {run('a', 250), "bcdefg"}},
        LinesCase{"blank_right_after_column_254", run('a', 254) + " b", {run('a', 254), "b"}},
        LinesCase{
            "word_longer_than_a_line_cut_at_254", run('a', 300), {run('a', 254), run('a', 46)}},
        LinesCase{"blanks_at_the_break_dropped",
                  run('a', 200) + run(' ', 60) + "b",
                  {run('a', 200), "b"}},
        LinesCase{"trailing_blanks_past_the_width_start_no_line",
                  run('a', 10) + run(' ', 300),
                  {run('a', 10)}},
        LinesCase{"blanks_then_a_long_word_cut_at_254",
                  run(' ', 10) + run('b', 300),
                  {run(' ', 10) + run('b', 244), run('b', 56)}},
        LinesCase{"expanded_tab_counts_toward_the_width",
                  "\t" + run('a', 251) + " z",
                  {run(' ', 4) + run('a', 250), "a z"}},
        LinesCase{"long_line_broken_twice",
                  words(120) + "\r\nnext",
                  {words(51), words(51), words(18), "next"}}),
    [](const ::testing::TestParamInfo<LinesCase>& param) { return param.param.name; });

/// Where the lines of a text go: (page, row) of each, and the number of pages.
struct PlacementCase {
    std::string name;
    // Each numbered line is short and ended by CR LF, so this is also the number of printed lines.
    int lineCount;
    // In pixels; it may have a fraction, because points seldom come to whole pixels at a printer's
    // resolution.
    double lineHeight;
    int pageHeight;
    // Pages and rows count from 1, and a row is the pixel row of the line's top edge.
    std::vector<std::pair<int, int>> expected;
    int pages;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, PagesAndRows) {
    const PlacementCase& c = GetParam();
    const PageLayout layout =
        layoutPages(numberedLines(c.lineCount), "Title", c.lineHeight, c.pageHeight);
    // Stops the test before the loop can index past the end of the placed lines.
    ASSERT_EQ(layout.lines.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(layout.lines[i].page, c.expected[i].first) << "line " << i + 1;
        EXPECT_EQ(layout.lines[i].row, c.expected[i].second) << "line " << i + 1;
        EXPECT_EQ(layout.lines[i].column, 1);
        // Comparing the text as well shows that the lines keep their order across page breaks.
        EXPECT_EQ(layout.lines[i].text, QStringLiteral("line %1").arg(i + 1));
    }
    EXPECT_EQ(layout.pageCount, c.pages);
    // The heading is held apart from the lines, so it adds nothing to their count; its fields are
    // page, row, column and text.
    EXPECT_EQ(layout.heading, (PlacedText{1, 1, 10, "Quillo 2.1c-Title"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlacementTest,
    ::testing::Values(
        // The default print font on a 300 dpi printer: 8 * 300 / 72 pixels a line.
        PlacementCase{
            "default_font_at_300_dpi", 3, 8 * 300 / 72.0, 3424, {{1, 67}, {1, 101}, {1, 134}}, 1},
        PlacementCase{"one_short_line", 1, 10, 1000, {{1, 21}}, 1},
        PlacementCase{
            "last_line_fills_the_page_exactly", 3, 10, 51, {{1, 21}, {1, 31}, {1, 41}}, 1},
        PlacementCase{
            "one_line_more_starts_page_two", 4, 10, 51, {{1, 21}, {1, 31}, {1, 41}, {2, 1}}, 2},
        PlacementCase{"top_just_above_the_page_height_still_drawn",
                      5,
                      10,
                      52,
                      {{1, 21}, {1, 31}, {1, 41}, {1, 51}, {2, 1}},
                      2},
        PlacementCase{"later_pages_start_at_row_one",
                      6,
                      10,
                      31,
                      {{1, 21}, {2, 1}, {2, 11}, {2, 21}, {3, 1}, {3, 11}},
                      3},
        PlacementCase{"later_page_filled_exactly",
                      7,
                      10,
                      31,
                      {{1, 21}, {2, 1}, {2, 11}, {2, 21}, {3, 1}, {3, 11}, {3, 21}},
                      3},
        PlacementCase{"fractional_rows_drawn_at_their_whole_part",
                      4,
                      12.5,
                      1000,
                      {{1, 26}, {1, 38}, {1, 51}, {1, 63}},
                      1},
        PlacementCase{"thirds_add_up_to_whole_rows",
                      4,
                      10 / 3.0,
                      1000,
                      {{1, 7}, {1, 11}, {1, 14}, {1, 17}},
                      1},
        PlacementCase{"page_shorter_than_the_first_row", 3, 10, 15, {{1, 21}, {2, 1}, {2, 11}}, 2},
        PlacementCase{"no_page_height_one_line_a_page", 3, 10, 0, {{1, 21}, {2, 1}, {3, 1}}, 3},
        PlacementCase{"zero_line_height_one_row", 3, 0, 100, {{1, 1}, {1, 1}, {1, 1}}, 1},
        PlacementCase{"negative_line_height_as_zero", 2, -5, 100, {{1, 1}, {1, 1}}, 1},
        PlacementCase{"line_height_not_a_number_as_zero",
                      2,
                      std::numeric_limits<double>::quiet_NaN(),
                      100,
                      {{1, 1}, {1, 1}},
                      1}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

// No pages also means no heading: its text stays empty although a title was given.
TEST(PageLayoutTest, EmptyTextHasNoPages) {
    const PageLayout layout = layoutPages("", "Title", 10, 1000);
    EXPECT_EQ(layout.pageCount, 0);
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_TRUE(layout.heading.text.isEmpty());
}

TEST(PageLayoutTest, LinesAreBrokenBeforeTheyArePlaced) {
    // A long line becomes two printed lines, each with its own row; the page break counts both.
    const QString text = "\tfirst\r\n" + run('x', 260) + "\r\nlast\r\n";
    // With lines of 10 pixels the tops 21, 31 and 41 fit below 51. The 260 x's take two of those
    // places as 254 + 6, which pushes "last" to page 2.
    const PageLayout layout = layoutPages(text, "T", 10, 51);
    ASSERT_EQ(layout.lines.size(), 4u);
    EXPECT_EQ(layout.lines[0], (PlacedText{1, 21, 1, "    first"}));
    EXPECT_EQ(layout.lines[1], (PlacedText{1, 31, 1, run('x', 254)}));
    EXPECT_EQ(layout.lines[2], (PlacedText{1, 41, 1, run('x', 6)}));
    EXPECT_EQ(layout.lines[3], (PlacedText{2, 1, 1, "last"}));
    EXPECT_EQ(layout.pageCount, 2);
}

TEST(PageLayoutTest, HeadingIsTheProgramAndTheTitle) {
    // The title is appended as it is; double and trailing blanks are neither joined nor trimmed.
    EXPECT_EQ(printHeading("Say  hi "), QStringLiteral("Quillo 2.1c-Say  hi "));
    EXPECT_EQ(printHeading(""), QStringLiteral("Quillo 2.1c-"));
    // Page 1 takes 8 lines, with tops from 21 to 91, and later pages take 10, so the 50 lines need
    // 6 pages; the heading still belongs to page 1 alone.
    const PageLayout layout = layoutPages(numberedLines(50), QStringLiteral("Über"), 10, 100);
    EXPECT_GT(layout.pageCount, 1);
    EXPECT_EQ(layout.heading, (PlacedText{1, 1, 10, QStringLiteral("Quillo 2.1c-Über")}));
}

TEST(PageLayoutTest, HugeLineHeightPutsEveryLineOnItsOwnPage) {
    // The first top would be 1 + 2 * 1e300, which no integer type can hold, and converting such a
    // double to an integer is undefined in C++. The test therefore asks for rows of at least 1 and
    // leaves their exact values open.
    const PageLayout layout = layoutPages(numberedLines(3), "T", 1e300, 1000);
    EXPECT_EQ(layout.pageCount, 3);
    for (const PlacedText& line : layout.lines)
        EXPECT_GE(line.row, 1);
}

} // namespace
