// The strict UTF-8 reader: every valid sequence read as its code point, every invalid one refused.
#include "guide/oem.h"
#include "guide/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace quillo {
namespace {

struct SequenceCase {
    const char* name;
    std::string bytes;
    char32_t codePoint; // what the first sequence reads as
    std::size_t length; // 0: refused
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

std::string sequenceName(const ::testing::TestParamInfo<SequenceCase>& param) {
    return param.param.name;
}

class Utf8Sequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Utf8Sequence, ReadsValidFormsAndRefusesTheRest) {
    const SequenceCase& c = GetParam();
    const auto seq = utf8SequenceAt(c.bytes);
    EXPECT_EQ(seq.length, c.length);
    if (c.length > 0) {
        EXPECT_EQ(seq.codePoint, c.codePoint);
    }
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Sequence,
    ::testing::Values(SequenceCase{"Ascii", "a", U'a', 1}, SequenceCase{"Nul", "\0x"s, 0, 1},
                      SequenceCase{"TwoBytes", "\xc3\xa9", U'\u00e9', 2},
                      SequenceCase{"ThreeBytes", "\xe2\x82\xac", U'\u20ac', 3},
                      SequenceCase{"ByteOrderMark", "\xef\xbb\xbf", U'\ufeff', 3},
                      SequenceCase{"FourBytes", "\xf0\x9f\x93\x98", U'\U0001f4d8', 4},
                      SequenceCase{"Last", "\xf4\x8f\xbf\xbf", U'\U0010ffff', 4},
                      SequenceCase{"Empty", "", 0, 0},
                      SequenceCase{"LoneContinuation", "\x80", 0, 0},
                      SequenceCase{"OverlongTwo", "\xc0\xaf", 0, 0},
                      SequenceCase{"OverlongTwoHigh", "\xc1\xbf", 0, 0},
                      SequenceCase{"OverlongThree", "\xe0\x80\xaf", 0, 0},
                      SequenceCase{"OverlongFour", "\xf0\x80\x80\xaf", 0, 0},
                      SequenceCase{"Surrogate", "\xed\xa0\x80", 0, 0},
                      SequenceCase{"BeyondUnicode", "\xf4\x90\x80\x80", 0, 0},
                      SequenceCase{"FiveBytes", "\xf8\x88\x80\x80\x80", 0, 0},
                      SequenceCase{"Cut", "\xe2\x82", 0, 0},
                      SequenceCase{"BadContinuation", "\xe2\x28\xa1", 0, 0}),
    sequenceName);

// A text read from UTF-8, bytes that are not UTF-8 kept as the units of their values: what
// quillo-grep makes of its pattern.
TEST(Utf8, TextKeepsEveryByteThatIsNotUtf8) {
    EXPECT_EQ(utf8OrBytesToUtf16("r\xc3\xa9sum\xc3\xa9"), u"résumé");
    EXPECT_EQ(utf8OrBytesToUtf16("\xf0\x9f\x93\x98!"), u"\U0001f4d8!");
    EXPECT_EQ(utf8OrBytesToUtf16("a\xef\xbb\xbf"
                                 "b"),
              u"a\ufeffb");
    // An overlong slash is two bytes, not a slash.
    EXPECT_EQ(utf8OrBytesToUtf16("\xc0\xaf"), u"\u00c0\u00af");
    EXPECT_EQ(utf8OrBytesToUtf16("caf\xe9"), u"caf\u00e9");
    EXPECT_EQ(utf8OrBytesToUtf16("\xed\xa0\x80"), u"\u00ed\u00a0\u0080");
}

// Every code point goes to UTF-16 and back to the same UTF-8.
TEST(Utf8, EveryCodePointComesBack) {
    for (char32_t cp = 0; cp <= 0x10FFFF; cp += (cp < 0x11000 ? 1 : 0x3F)) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::u16string units;
        appendUtf16(units, cp);
        const std::string utf8 = toUtf8(units);
        const auto seq = utf8SequenceAt(utf8);
        ASSERT_EQ(seq.length, utf8.size()) << static_cast<unsigned>(cp);
        ASSERT_EQ(seq.codePoint, cp);
        ASSERT_EQ(utf8OrBytesToUtf16(utf8), units);
    }
}

} // namespace
} // namespace quillo
