// Code page 437 as DOS showed it, and the UTF-8 the dump writes.
#include "guide/oem.h"

#include <gtest/gtest.h>

#include <set>

namespace quillo {
namespace {

TEST(Oem, Cp437MapsEveryByteToOneDistinctCharacter) {
    std::set<char16_t> seen(cp437().begin(), cp437().end());
    // 0x00 and 0x20 both show as a blank; every other byte has a character of its own.
    EXPECT_EQ(seen.size(), 255u);
    for (const char16_t c : cp437())
        EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF);
}

TEST(Oem, Cp437Characters) {
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x00, u' '},      {0x01, u'\u263A'}, {0x03, u'\u2665'}, {0x10, u'\u25BA'},
        {0x18, u'\u2191'}, {0x19, u'\u2193'}, {0x1A, u'\u2192'}, {0x1B, u'\u2190'},
        {0x1E, u'\u25B2'}, {0x1F, u'\u25BC'}, {0x7F, u'\u2302'}, {'A', u'A'},
        {0x80, u'\u00C7'}, {0xAF, u'\u00BB'}, {0xB3, u'\u2502'}, {0xC4, u'\u2500'},
        {0xDA, u'\u250C'}, {0xDB, u'\u2588'}, {0xE1, u'\u00DF'}, {0xFF, u'\u00A0'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp437()[c.byte], c.unicode) << int(c.byte);
}

TEST(Oem, ConversionKeepsTheLength) {
    const std::string oem("\x01\x00\xC9\xCD\xBBz", 6);
    const std::u16string text = oemToUnicode(oem);
    EXPECT_EQ(text, u"\u263A \u2554\u2550\u2557z");
    EXPECT_EQ(oemToUnicode(oem, latin1()), std::u16string(u"\u0001\u0000\u00C9\u00CD\u00BBz", 6));
}

TEST(Oem, Utf8) {
    EXPECT_EQ(toUtf8(u"A\u00E9\u2192"), "A\xC3\xA9\xE2\x86\x92");
    EXPECT_EQ(toUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

} // namespace
} // namespace quillo
