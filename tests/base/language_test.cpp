// Which language the texts come in: from a Windows language code or the POSIX locale.
#include "base/language.h"

#include "base/texts.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using namespace testing;

// The code is matched whole and without regard to case: "EsP" is Spanish, but "FR", "FRANCE" and "
// FRA" fall back to English, as do unknown codes and the empty one.
TEST(Language, LanguageOfACode) {
    const struct {
        const char* code;
        Language language;
    } cases[] = {
        {"FRA", Language::French},      {"fra", Language::French},   {"FRC", Language::French},
        {"frc", Language::French},      {"DEU", Language::German},   {"deu", Language::German},
        {"ESN", Language::Spanish},     {"esn", Language::Spanish},  {"esp", Language::Spanish},
        {"EsP", Language::Spanish},     {"ENU", Language::English},  {"enu", Language::English},
        {"nld", Language::English},     {"", Language::English},     {"DES", Language::English},
        {"FRB", Language::English},     {"ESM", Language::English},  {"FRANCE", Language::English},
        {"DEUTSCH", Language::English}, {" FRA", Language::English}, {"FR", Language::English},
    };
    // The quotes in the message make an empty code or a leading space visible.
    for (const auto& c : cases)
        EXPECT_EQ(languageFromCode(c.code), c.language) << '"' << c.code << '"';
}

// A stored text's identifier is the language's value plus the text's number, so French 1000 and
// number 170 give 1170. A value changed here without the stored identifiers would break that sum.
TEST(Language, ValuesAreTheBasesOfTheStoredTextsAndIsoNamesAreQtsNames) {
    const struct {
        Language language;
        int base;
        const char* isoName;
    } cases[] = {
        {Language::French, 1000, "fr"},
        {Language::English, 2000, "en"},
        {Language::German, 3000, "de"},
        {Language::Spanish, 4000, "es"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.language), c.base) << c.isoName;
        EXPECT_EQ(isoName(c.language), c.isoName) << c.base;
    }
}

// The country matters only for fr_CA, which gives FRC. The language part must match exactly: "fra"
// and "french" give ENU.
TEST(Language, CodeOfALocale) {
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {
        {"fr_CA.UTF-8", "FRC"}, {"fr_CA", "FRC"},       {"fr_FR.UTF-8", "FRA"},
        {"fr_BE@euro", "FRA"},  {"fr", "FRA"},          {"fr_CH", "FRA"},
        {"de_DE@euro", "DEU"},  {"de_AT.UTF-8", "DEU"}, {"de", "DEU"},
        {"es_ES", "ESP"},       {"es_MX.UTF-8", "ESP"}, {"en_US.UTF-8", "ENU"},
        {"en_CA", "ENU"},       {"C", "ENU"},           {"C.UTF-8", "ENU"},
        {"POSIX", "ENU"},       {"nl_NL", "ENU"},       {"fy_NL", "ENU"},
        {"fra", "ENU"},         {"french", "ENU"},      {"", "ENU"},
    };
    // One variable alone gives the same code from the first place as from the last.
    for (const auto& c : cases) {
        EXPECT_EQ(languageCodeFromLocale(c.locale, nullptr, nullptr), c.code) << c.locale;
        EXPECT_EQ(languageCodeFromLocale(nullptr, nullptr, c.locale), c.code) << c.locale;
    }
    EXPECT_EQ(languageCodeFromLocale(nullptr, nullptr, nullptr), "ENU");
}

// An empty variable counts as unset and passes the choice on, whereas "C" counts as set: it gives
// ENU even with a French LANG.
TEST(Language, FirstSetVariableWins) {
    const struct {
        const char *all, *messages, *lang;
        const char* code;
    } cases[] = {
        {"de_DE.UTF-8", "es_ES", "fr_FR", "DEU"},
        {"de_DE.UTF-8", nullptr, "fr_FR", "DEU"},
        {"", "es_ES", "fr_FR", "ESP"},
        {nullptr, "es_ES", "fr_FR", "ESP"},
        {"", "", "fr_CA.UTF-8", "FRC"},
        {nullptr, "", "fr_FR", "FRA"},
        {"C", nullptr, "fr_FR", "ENU"},
        {"", "", "", "ENU"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageCodeFromLocale(c.all, c.messages, c.lang), c.code) << c.code;
        // All three are named, so that no value from the machine running the tests decides the
        // result.
        const ScopedEnv all("LC_ALL", c.all);
        const ScopedEnv messages("LC_MESSAGES", c.messages);
        const ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(languageCodeFromEnvironment(), c.code) << c.code;
    }
}

// LC_ALL outranks the other two variables, so they can be left alone. The German base 3000 plus
// 170 leads to text 3170.
TEST(Language, LocaleLeadsToItsTexts) {
    const ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(languageFromEnvironment(), Language::German);
    EXPECT_EQ(Texts(languageFromEnvironment()).get(Text::Preferences), "Einstellungen");
}

} // namespace
} // namespace quillo
