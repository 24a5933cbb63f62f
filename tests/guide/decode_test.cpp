// Numbers and strings decoded from stored (scrambled) bytes.
#include "guide-writer/guide_writer.h"
#include "guide/decode.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using testing::scramble;

// A word takes the first two bytes and a dword all four, low byte first, so one row checks both:
// 78 56 34 12 gives 0x5678 and 0x12345678. The bytes 00 80 00 00 are negative as a word, since bit
// 15 is its sign, but the positive 0x8000 as a dword.
TEST(DecodeNumbers, WordsAndDwordsAreSignedLittleEndian) {
    struct Case {
        std::string plain;
        std::int16_t word;
        std::int32_t dword;
    };
    // The length 4 is passed because the rows hold zero bytes, and a string made from the bare
    // literal would end at the first one.
    const Case cases[] = {
        {std::string("\x00\x00\x00\x00", 4), 0, 0},
        {std::string("\x34\x12\x00\x00", 4), 0x1234, 0x1234},
        {std::string("\xFF\x7F\x00\x00", 4), 32767, 32767},
        {std::string("\x00\x80\x00\x00", 4), -32768, 0x8000},
        {std::string("\xFF\xFF\xFF\xFF", 4), -1, -1},
        {std::string("\x78\x56\x34\x12", 4), 0x5678, 0x12345678},
        {std::string("\x00\x00\x00\x80", 4), 0, INT32_MIN},
    };
    for (const Case& c : cases) {
        const auto stored = scramble(c.plain);
        EXPECT_EQ(readWord(stored), c.word);
        EXPECT_EQ(readDword(stored), c.dword);
    }
    // Stored E5 E5 is unscrambled FF FF.
    const std::uint8_t e5[] = {0xE5, 0xE5, 0xE5, 0xE5};
    // These bytes skip scramble(), so an error made alike in scramble() and the readers cannot
    // cancel out here.
    EXPECT_EQ(readWord(e5), -1);
    EXPECT_EQ(readDword(e5), -1);
}

// One byte leaves the high byte of the word missing; it counts as 0 and the word is 5. An empty
// span gives 0 as well.
TEST(DecodeNumbers, MissingBytesReadAsZero) {
    const auto stored = scramble("\x05");
    EXPECT_EQ(readWord(stored), 5);
    EXPECT_EQ(readDword(Bytes(stored).first(0)), 0);
}

// A missing terminator is counted as if it were there: 13 characters give 14 and no bytes give 1.
// The result can therefore lie one past the data, and a caller stepping through a list must check
// it against the bytes it has.
TEST(DecodeStoredStringLength, CountsUpToAndWithTheTerminator) {
    struct Case {
        std::string plain;
        std::size_t length;
    };
    const Case cases[] = {
        {std::string("\0", 1), 1},
        {std::string("Hello\0", 6), 6},
        {std::string("Hello\0World\0", 12), 6},
        // Escape operands and blank-run counts are ordinary bytes here.
        {std::string("a\xFF\0b\0", 5), 3},
        {std::string("^A\0", 3), 3},
        {"no terminator", 14},
        {"", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedStringLength(scramble(c.plain)), c.length) << c.plain;
}

struct StringCase {
    const char* name;
    std::string plain;
    std::string text;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name instead
// of its raw bytes.
void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeString : public ::testing::TestWithParam<StringCase> {};

TEST_P(DecodeString, GivesThePlainText) {
    const auto& c = GetParam();
    EXPECT_EQ(decodeString(scramble(c.plain)), c.text);
}

using namespace std::string_literals;

// FF takes the next byte as a count: FF 05 gives five blanks, FF before the terminator gives one
// and ends the string, FF as the last byte gives none. ^A and ^C take exactly two hex digits, so
// ^A1Fred drops ^A1F and leaves red, while ^C5 has one digit and stays as text. The s suffix keeps
// the zero bytes inside the literals.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeString,
    ::testing::Values(StringCase{"Empty", "\0"s, ""}, StringCase{"Plain", "Hello\0"s, "Hello"},
                      StringCase{"StopsAtTerminator", "ab\0cd\0"s, "ab"},
                      StringCase{"NoTerminatorRunsToEnd", "abc"s, "abc"},
                      StringCase{"BlankRun", "a\xFF\x05z\0"s, "a     z"},
                      StringCase{"BlankRunOfZeroEndsString", "a\xFF\0next\0"s, "a "},
                      StringCase{"BlankRunCountBeyondData", "a\xFF"s, "a"},
                      StringCase{"ColourUpper", "^A1Fred^A1F!\0"s, "red!"},
                      StringCase{"ColourLowerHex", "^a1fred\0"s, "red"},
                      StringCase{"ColourMixedHex", "x^A0bY\0"s, "xY"},
                      StringCase{"CharacterCode", "^C5E and ^C1A\0"s, "^ and \x1A"},
                      StringCase{"CharacterCodeLower", "^c41^cda\0"s, "A\xDA"},
                      StringCase{"CodeWithoutHexKeepsCaret", "^C/Break\0"s, "^C/Break"},
                      StringCase{"ColourWithoutHexKeepsCaret", "^Ax\0"s, "^Ax"},
                      StringCase{"CodeWithOneHexDigit", "^C5\0"s, "^C5"},
                      StringCase{"DoubleCaret", "2^^3\0"s, "2^3"},
                      StringCase{"Attributes", "^Bbold^N ^uund^U ^rrev^R\0"s, "bold und rev"},
                      StringCase{"CaretBeforeOther", "x ^= y, 10 ^ -16, $^D\0"s,
                                 "x ^= y, 10 ^ -16, $^D"},
                      StringCase{"CaretBeforeTerminator", "end^\0more\0"s, "end"},
                      StringCase{"CaretAtEndOfData", "end^"s, "end"},
                      StringCase{"FFBeforeTerminatorGivesOneBlank", "end\xFF\0more\0"s, "end "},
                      StringCase{"BoxDrawingByCode", "^CDA^CC4^CBF\0"s, "\xDA\xC4\xBF"},
                      StringCase{"HighBytesKept", "\xB3 \xCD\0"s, "\xB3 \xCD"}),
    [](const ::testing::TestParamInfo<StringCase>& param) {
        return std::string(param.param.name);
    });

TEST(DecodeStringMenu, FFIsOneFixedBlank) {
    // In a menu the byte after FF is not a count, so 05 stays in the text as a character; ^B and
    // ^N are still taken out.
    EXPECT_EQ(decodeString(scramble("a\xFF\x05z\0"s), StringKind::Menu), "a \x05z");
    EXPECT_EQ(decodeString(scramble("\xFF\xFF\xFFX\0"s), StringKind::Menu), "   X");
    EXPECT_EQ(decodeString(scramble("^BMenu^N\0"s), StringKind::Menu), "Menu");
}

// The decoder's walk stops at the terminator, so a list's next string starts right after it,
// exactly where storedStringLength says; checked on every string of a table and on random bytes
// rich in terminators, carets and blank runs.
TEST(DecodeString, WalkStopsWhereStoredStringLengthSays) {
    std::vector<std::string> plains = {
        "^A1F^C5E\xFF\x03^^^B^x\xFF", "a\xFF\0b", "^\0", "^A\0", "^C4\0x", "\xFF"};
    std::uint32_t seed = 7;
    const char alphabet[] = {'\0', '^', '\xFF', 'A', 'C', 'a', '1', 'F', 'x', 'B'};
    for (int i = 0; i < 2000; ++i) {
        std::string s;
        const int len = static_cast<int>(seed % 12);
        for (int j = 0; j < len; ++j) {
            seed = seed * 1103515245u + 12345u;
            s += alphabet[(seed >> 16) % sizeof alphabet];
        }
        // An empty string draws no letters, so without this step a seed divisible by 12 would stay
        // as it is and every later string would be empty too.
        seed = seed * 1103515245u + 12345u;
        plains.push_back(s);
    }
    for (const std::string& plain : plains) {
        const auto stored = scramble(plain);
        for (const auto kind : {StringKind::Text, StringKind::Menu}) {
            decode_detail::CountSink sink;
            // The walk returns the terminator's index, or the number of bytes when there is none,
            // hence the + 1 below.
            const std::size_t stop = decode_detail::walkString(stored, kind, sink);
            EXPECT_EQ(stop + 1, storedStringLength(stored)) << ::testing::PrintToString(plain);
            EXPECT_EQ(sink.count, decodeString(stored, kind).size());
        }
    }
}

TEST(DecodeString, NeverReadsPastTheBytesGiven) {
    // Every prefix of a string full of escapes decodes within its own bytes; the sanitizer
    // build catches a read past the copy's end.
    const std::string plain = "^A1F^C5E\xFF\x03^^^B^x\xFF";
    for (std::size_t n = 0; n <= plain.size(); ++n) {
        const auto stored = scramble(plain.substr(0, n));
        std::vector<std::uint8_t> exact(stored.begin(), stored.end());
        const auto text = decodeString(exact);
        EXPECT_EQ(text.size(), decodedLength(exact, StringKind::Text));
        // A loose ceiling: all 17 bytes give 7 characters, one from ^C5E, three from FF 03, one
        // from ^^ and two from ^x.
        EXPECT_LE(text.size(), 4 * n);
    }
}

} // namespace
} // namespace quillo
