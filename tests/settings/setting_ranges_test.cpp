// Numbers read from the settings file stay within what their key is for, whatever is stored.
#include "settings/settings.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>

namespace quillo {
namespace {

using namespace testing;

TEST(SettingRanges, StoredNumbersAtTheirLimitsReadBackWithinTheKeysRange) {
    // Rows are 16 pixels and columns 8: the largest of each, in pixels, fits in 16 bits.
    const struct {
        SettingKey key;
        int smallest, largest;
    } keys[] = {
        {kPositionTop, -2047, 2047},    {kPositionBottom, -2047, 2047},
        {kPositionLeft, -4095, 4095},   {kPositionRight, -4095, 4095},
        {kShortFontWidth, -1000, 1000}, {kShortFontHeight, -1000, 1000},
        {kLongFontWidth, -1000, 1000},  {kLongFontHeight, -1000, 1000},
        {kPrintFontWidth, -1000, 1000}, {kPrintFontHeight, -1000, 1000},
    };
    int checked = 0;
    for (const auto& k : keys) {
        const std::string name = std::string(k.key.section) + "/" + std::string(k.key.key);
        const struct {
            std::string stored;
            int read;
        } values[] = {
            {"2147483647", k.largest},
            {"-2147483648", k.smallest},
            {"99999999999999999999", k.largest},
            {"-99999999999999999999", k.smallest},
            {std::to_string(k.largest + 1), k.largest},
            {std::to_string(k.smallest - 1), k.smallest},
            {std::to_string(k.largest), k.largest},
            {std::to_string(k.smallest), k.smallest},
            {"7", 7},
        };
        for (const auto& v : values) {
            TempDir dir;
            const std::string path = dir.path("QUILLO.INI");
            writeText(path, "[" + std::string(k.key.section) + "]\n" + std::string(k.key.key) +
                                "=" + v.stored + "\n");
            Settings settings(path);
            EXPECT_EQ(settings.integer(k.key), v.read) << name << "=" << v.stored;
            ++checked;
        }
        EXPECT_GE(defaultInteger(k.key), k.smallest) << name;
        EXPECT_LE(defaultInteger(k.key), k.largest) << name;
    }
    // Every Integer key of the table is in the list above.
    int integerKeys = 0;
    for (const SettingKey& key : kAllSettingKeys)
        integerKeys += key.kind == SettingKind::Integer;
    EXPECT_EQ(integerKeys, static_cast<int>(std::size(keys)));
    EXPECT_EQ(checked, 90);
}

TEST(SettingRanges, FontsReadWithinTheirRangeAndTextKeysReadAsAnyNumber) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    writeText(path, "[LongFont]\nName=Mono\nWidth=2147483647\nHeight=-2147483648\n"
                    "[Misc.]\nBrush=2147483647\n");
    Settings settings(path);
    EXPECT_EQ(settings.font(kLongFontSection), (FontSetting{"Mono", 1000, -1000}));
    // A key that is no Integer has no range of its own.
    EXPECT_EQ(settings.integer(kBrush), INT_MAX);
}

} // namespace
} // namespace quillo
