// The table of settings keys and the typed access through it.
#include "settings/settings.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quillo {
namespace {

using namespace testing;

// Changes only the letters a to z and leaves other bytes as they are. The tests use it to ask for
// a key in another case and to compare names without regard to case.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A change named as the file names keys (any case, blanks around) is the table's own key; a
// guide's code page, a list section or an unknown key is none.
TEST(SettingsKeys, ATableKeyIsFoundByItsNames) {
    std::vector<SettingKey> keys(kAllSettingKeys.begin(), kAllSettingKeys.end());
    // Added by hand so that the lookup is checked for this key along with those of the list.
    keys.push_back(kReopenWindows);
    for (const SettingKey& k : keys) {
        // Both names are altered before the lookup: Misc./Brush is asked for as " MISC. " and
        // "BRUSH\t". A match therefore has to ignore case and strip blanks and tabs at the ends.
        const SettingKey* found = tableKey(" " + upper(k.section) + " ", upper(k.key) + "\t");
        // An ASSERT rather than an EXPECT, since the next check dereferences the pointer.
        ASSERT_NE(found, nullptr) << k.section << "/" << k.key;
        EXPECT_EQ(*found, k);
    }
    // Turns a failed lookup into a default-made key, so that a miss fails the comparison instead
    // of dereferencing null.
    const auto named = [](std::string_view section, std::string_view key) {
        const SettingKey* found = tableKey(section, key);
        return found ? *found : SettingKey{};
    };
    EXPECT_EQ(named("Misc.", "Formatting"), kFormatting);
    EXPECT_EQ(named("ShortFont", "Name"), kShortFontName);
    // Several sections have a key called "Name", so the section has to take part in the match.
    EXPECT_NE(named("LongFont", "Name"), kShortFontName);
    // The beginning of "Formatting" is not enough: names match as a whole.
    EXPECT_EQ(tableKey("Misc.", "Format"), nullptr);
    EXPECT_EQ(tableKey(kCodePagesSection, "/g/a.ng"), nullptr);
    EXPECT_EQ(tableKey("Bookmarks", ""), nullptr);
    // Both names occur in the table, but not together: Position holds Top, Left, Bottom and Right.
    EXPECT_EQ(tableKey("Position", "Name"), nullptr);
}

TEST(SettingsKeys, EveryKeyIsListedOnceWithADefaultOfItsKind) {
    std::set<std::string> seen;
    for (const SettingKey& k : kAllSettingKeys) {
        const std::string name = std::string(k.section) + "/" + std::string(k.key);
        EXPECT_FALSE(k.section.empty()) << name << " has no section";
        EXPECT_FALSE(k.key.empty()) << name << " has no key";
        // Names go into the set in capitals, so two keys that differ only in case count as one
        // listed twice, just as the lookup would confuse them.
        EXPECT_TRUE(seen.insert(upper(name)).second) << name << " twice";
        switch (k.kind) {
        case SettingKind::Integer:
            // Comparing in this direction also fixes the spelling of the default: "-8" passes,
            // while "-08" or "+8" would read as a number but not come back as the same text.
            EXPECT_EQ(std::to_string(defaultInteger(k)), k.defaultText) << name;
            EXPECT_LE(k.minimum, defaultInteger(k)) << name;
            EXPECT_GE(k.maximum, defaultInteger(k)) << name;
            break;
        case SettingKind::Logical:
            // Needed besides the next check, which would accept a misspelt default as long as it
            // read as false.
            EXPECT_TRUE(k.defaultText == ".T." || k.defaultText == ".F.") << name;
            EXPECT_EQ(defaultLogical(k), k.defaultText == ".T.") << name;
            break;
        case SettingKind::Text:
        case SettingKind::Path:
            break;
        }
    }
    for (const char* font : {"ShortFont", "LongFont", "PrintFont"})
        for (const char* key : {"Name", "Width", "Height"})
            EXPECT_TRUE(seen.count(upper(std::string(font) + "/" + key))) << font << "/" << key;
}

TEST(SettingsKeys, ReadingEveryKeyOfAnEmptyFileStoresItsDefaultText) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    // There is no file yet. Each getter returns the default and also adds it to the file, so the
    // order of this loop decides the order of the lines expected at the end.
    for (const SettingKey& k : kAllSettingKeys) {
        switch (k.kind) {
        case SettingKind::Text:
        case SettingKind::Path:
            EXPECT_EQ(settings.text(k), k.defaultText);
            break;
        case SettingKind::Integer:
            EXPECT_EQ(settings.integer(k), defaultInteger(k));
            break;
        case SettingKind::Logical:
            EXPECT_EQ(settings.logical(k), defaultLogical(k));
            break;
        }
    }
    // Reads through a separate IniFile, so the values must be on disk and not just remembered by
    // the Settings object. A key that was not stored would show up as "missing".
    for (const SettingKey& k : kAllSettingKeys)
        EXPECT_EQ(IniFile(path).text(k.section, k.key, "missing"), k.defaultText)
            << k.section << "/" << k.key;
    EXPECT_EQ(readText(path),
              "[LastFile]\nName=\n"
              "\n[Position]\nTop=2\nLeft=2\nBottom=20\nRight=70\n"
              "\n[Misc.]\nConfirmExit=.T.\nAddClipBoard=.F.\nGlobalShort=.T.\n"
              "WinHelp=.F.\nIdentify=.T.\nAlphaSort=.F.\nBrush=BRICKS\nFormatting=.F.\n"
              "ClassicColours=.F.\n"
              "\n[ShortFont]\nName=FixedSys\nWidth=0\nHeight=-8\n"
              "\n[LongFont]\nName=FixedSys\nWidth=0\nHeight=-8\n"
              "\n[PrintFont]\nName=FixedSys\nWidth=0\nHeight=-8\n");
}

TEST(SettingsKeys, TypedSettersStoreWhatTheGettersRead) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    settings.setText(kBrush, "WOOD");
    settings.setInteger(kPositionBottom, 33);
    settings.setLogical(kConfirmExit, false);
    settings.setLogical(kWinHelp, true);
    EXPECT_EQ(settings.text(kBrush), "WOOD");
    EXPECT_EQ(settings.integer(kPositionBottom), 33);
    EXPECT_FALSE(settings.logical(kConfirmExit));
    EXPECT_TRUE(settings.logical(kWinHelp));
    // ConfirmExit and WinHelp were written after Bottom, yet stand under [Misc.]: a new key goes
    // to the end of its section if the file already has one, and a new section goes to the end of
    // the file.
    EXPECT_EQ(readText(path), "[Misc.]\nBrush=WOOD\nConfirmExit=.F.\nWinHelp=.T.\n"
                              "\n[Position]\nBottom=33\n");
}

TEST(SettingsKeys, FontsReadWithDefaultsAndWriteBySection) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    writeText(path, "[LongFont]\nHeight=-12\n");
    Settings settings(path);
    // Neither section is complete, so these two reads also write: all of ShortFont, and the two
    // keys LongFont lacks.
    EXPECT_EQ(settings.font(kShortFontSection), (FontSetting{"FixedSys", 0, -8}));
    EXPECT_EQ(settings.font(kLongFontSection), (FontSetting{"FixedSys", 0, -12}));
    // Missing keys are added in the order Name, Width, Height.
    EXPECT_EQ(readText(path), "[LongFont]\nHeight=-12\nName=FixedSys\nWidth=0\n"
                              "\n[ShortFont]\nName=FixedSys\nWidth=0\nHeight=-8\n");

    settings.setFont(kPrintFontSection, {"Courier New", 7, -16});
    EXPECT_EQ(settings.font(kPrintFontSection), (FontSetting{"Courier New", 7, -16}));
    // setFont stores under the same keys that the single getters use, so a font can be read whole
    // or key by key.
    EXPECT_EQ(settings.text(kPrintFontName), "Courier New");
    EXPECT_EQ(settings.integer(kPrintFontHeight), -16);
    EXPECT_EQ(settings.font(kShortFontSection), (FontSetting{"FixedSys", 0, -8}));
}

} // namespace
} // namespace quillo
