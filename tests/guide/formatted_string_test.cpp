// Formatted decoding: the style runs that ^A, ^B, ^U, ^R and ^N make, over the plain text.
#include "guide-writer/guide_writer.h"
#include "guide/formatted_string.h"

#include <gtest/gtest.h>

namespace quillo {

// It stands outside the unnamed namespace because GoogleTest looks for PrintTo in the namespace of
// StyleRun. A bold run of two characters from position 1 prints as {1+2 colour -1 B}.
void PrintTo(const StyleRun& r, std::ostream* os) {
    *os << "{" << r.start << "+" << r.length << " colour " << r.style.colour
        << (r.style.bold ? " B" : "") << (r.style.underline ? " U" : "")
        << (r.style.reverse ? " R" : "") << "}";
}

namespace {

using testing::blanks;
using testing::scramble;
using namespace std::string_literals;

// Builds an expected style from the letters B, U and R in any order; style("BU", 0x1E) is bold and
// underlined in colour 0x1E. The colour -1 means none is set, which differs from 0, a colour of
// its own in the ColourZero row.
TextStyle style(const std::string& flags, int colour = -1) {
    TextStyle s;
    s.colour = colour;
    s.bold = flags.find('B') != std::string::npos;
    s.underline = flags.find('U') != std::string::npos;
    s.reverse = flags.find('R') != std::string::npos;
    return s;
}

TextStyle colour(int attribute) {
    return style("", attribute);
}

// The kind comes last so that a row may leave it out and get Text. Runs count in characters of the
// decoded text, not in stored bytes.
struct FormatCase {
    const char* name;
    std::string plain;
    std::u16string text;
    StyleRuns runs;
    StringKind kind = StringKind::Text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeFormatted : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecodeFormatted, GivesThePlainTextAndItsRuns) {
    const auto& c = GetParam();
    const auto stored = scramble(c.plain);
    const FormattedString f = decodeFormatted(stored, c.kind);
    EXPECT_EQ(f.text, c.text);
    // The plain decoder is a second witness: both decoders must leave the same characters,
    // whatever the row expects.
    EXPECT_EQ(f.text, oemToUnicode(decodeString(stored, c.kind)));
    EXPECT_EQ(f.runs, c.runs);
    EXPECT_EQ(decodeStyles(stored, c.kind), c.runs);
}

// ^B, ^U and ^R switch a style on and off, ^A with two hex digits sets a colour, and the same
// colour again clears it: ^A07a^A07b^A07c colours a and c but not b. ^N clears all of them. In
// EqualRunsMerge bold goes off and on between a and b with no character in between, so both lie in
// one run {0, 2}. In BlankRunExtendsTheRun a, three blanks and b make a run of 1 + 3 + 1 = 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeFormatted,
    ::testing::Values(
        FormatCase{"Plain", "abc\0"s, u"abc", {}},
        FormatCase{"Bold", "a^Bbc^Bd\0"s, u"abcd", {{1, 2, style("B")}}},
        FormatCase{
            "TogglesInLowerCase", "^ux^U^ry^r\0"s, u"xy", {{0, 1, style("U")}, {1, 1, style("R")}}},
        FormatCase{
            "NestedToggles",
            "^Ba^Ub^Rc^Bd^N e\0"s,
            u"abcd e",
            {{0, 1, style("B")}, {1, 1, style("BU")}, {2, 1, style("BUR")}, {3, 1, style("UR")}}},
        FormatCase{"Colour", "^A1Ehi^A1E there\0"s, u"hi there", {{0, 2, colour(0x1E)}}},
        FormatCase{"ColourLowerCase", "^a1ex\0"s, u"x", {{0, 1, colour(0x1E)}}},
        FormatCase{"ColourHexCaseMixed",
                   "^AfFx^A0ay\0"s,
                   u"xy",
                   {{0, 1, colour(0xFF)}, {1, 1, colour(0x0A)}}},
        FormatCase{"ColourZero", "^A00x\0"s, u"x", {{0, 1, colour(0)}}},
        FormatCase{"SameColourAgainReturnsToNormal",
                   "^A07a^A07b^A07c\0"s,
                   u"abc",
                   {{0, 1, colour(0x07)}, {2, 1, colour(0x07)}}},
        FormatCase{"ColourKeepsToggles",
                   "^B^A1Ea^A1Eb^B\0"s,
                   u"ab",
                   {{0, 1, style("B", 0x1E)}, {1, 1, style("B")}}},
        FormatCase{
            "NormalClearsColourAndToggles", "^A1E^B^Ua^Nb\0"s, u"ab", {{0, 1, style("BU", 0x1E)}}},
        FormatCase{"ColourAtTheEnd", "ab^A\0"s, u"ab^A", {}},
        FormatCase{"ColourAtTheEndOfTheBytes", "^Bab^A"s, u"ab^A", {{0, 4, style("B")}}},
        FormatCase{"ColourWithOneDigit", "^A1\0"s, u"^A1", {}},
        FormatCase{"ColourWithOneDigitIsStyledText", "^B^A1 x\0"s, u"^A1 x", {{0, 5, style("B")}}},
        FormatCase{"ColourWithoutHex", "^Axy\0"s, u"^Axy", {}},
        FormatCase{"CharacterCodeIsACharacter", "^B^C5E^B^C5E\0"s, u"^^", {{0, 1, style("B")}}},
        FormatCase{"DoubleCaretIsACharacter", "^U^^^U^^\0"s, u"^^", {{0, 1, style("U")}}},
        FormatCase{"CaretBeforeOtherIsText", "^Rx^=y\0"s, u"x^=y", {{0, 4, style("R")}}},
        FormatCase{"CaretBeforeTerminator", "^Bab^\0"s, u"ab", {{0, 2, style("B")}}},
        FormatCase{"BlankRunExtendsTheRun",
                   "^Ra"s + blanks(3) + "b^R c\0"s,
                   u"a   b c",
                   {{0, 5, style("R")}}},
        FormatCase{"BlankRunAtTheEnd", "^Ra"s + blanks(2) + "\0"s, u"a  ", {{0, 3, style("R")}}},
        FormatCase{"ToggleWithoutCharactersMakesNoRun", "^B^Bx^U\0"s, u"x", {}},
        FormatCase{"EqualRunsMerge", "^Ba^B^Bb^B^A1E^A1Ec\0"s, u"abc", {{0, 2, style("B")}}},
        FormatCase{"FormattingEndsWithTheString", "^Bab\0^Ucd\0"s, u"ab", {{0, 2, style("B")}}},
        FormatCase{"UnterminatedString", "x^Uab"s, u"xab", {{1, 2, style("U")}}},
        FormatCase{"NormalWhenNormal", "^Na^n\0"s, u"a", {}},
        FormatCase{"Menu", "^BMenu\xFF^B!\0"s, u"Menu !", {{0, 5, style("B")}}, StringKind::Menu}),
    [](const ::testing::TestParamInfo<FormatCase>& param) {
        // GoogleTest needs these names unique and made of letters, digits and underscores, so a
        // row's name cannot hold blanks.
        return std::string(param.param.name);
    });

// On random strings rich in escapes: the formatted text is exactly the plain text, and the runs
// keep their rules and lie inside it.
TEST(DecodeFormatted, RandomBytesKeepThePlainTextAndValidRuns) {
    const char alphabet[] = {'\0', '^', '^', '^', '\xFF', 'A', 'a', 'B', 'b', 'U',   'R',
                             'N',  'n', 'C', '1', 'e',    'F', '0', 'x', ' ', '\x03'};
    std::uint32_t seed = 11;
    // Each call moves the seed on and returns its upper 16 bits, as the low bits of such a
    // generator repeat in short cycles. The fixed start value makes a failure repeatable.
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    std::size_t withRuns = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string plain;
        const auto len = next() % 24;
        for (std::uint32_t j = 0; j < len; ++j)
            plain += alphabet[next() % sizeof alphabet];
        const auto stored = scramble(plain);
        for (const auto kind : {StringKind::Text, StringKind::Menu}) {
            // Both sides get latin1(), so a mismatch comes from the decoding and not from the
            // character mapping.
            const FormattedString f = decodeFormatted(stored, kind, latin1());
            const std::string text = decodeString(stored, kind);
            ASSERT_EQ(f.text, oemToUnicode(text, latin1())) << ::testing::PrintToString(plain);
            ASSERT_TRUE(wellFormed(f.runs, f.text.size())) << ::testing::PrintToString(plain);
            ASSERT_EQ(decodeStyles(stored, kind), f.runs);
            withRuns += !f.runs.empty();
        }
    }
    EXPECT_GT(withRuns, 1000u); // the alphabet makes formatting often enough to count
}

TEST(StyleRuns, WellFormedTellsRunsThatBreakTheRules) {
    // The first two runs touch, which is allowed because their styles differ. The third repeats
    // the first style but is not next to it, and it ends at 5 + 1 = 6, just inside the text.
    const StyleRuns good = {{0, 2, style("B")}, {2, 1, style("U")}, {5, 1, style("B")}};
    EXPECT_TRUE(wellFormed(good, 6));
    EXPECT_TRUE(wellFormed({}, 0));
    // All are checked against a text of 6 characters, so the run {4, 3} ends at 7, one too far.
    const StyleRuns bad[] = {
        {{0, 0, style("B")}},                     // empty
        {{0, 1, TextStyle{}}},                    // normal
        {{0, 2, style("B")}, {1, 1, style("U")}}, // overlapping
        {{0, 1, style("B")}, {1, 1, style("B")}}, // not merged
        {{4, 3, style("B")}},                     // beyond the text
        {{3, 1, style("B")}, {0, 1, style("U")}}, // unsorted
    };
    for (const auto& runs : bad)
        EXPECT_FALSE(wellFormed(runs, 6)) << ::testing::PrintToString(runs);
}

} // namespace
} // namespace quillo
