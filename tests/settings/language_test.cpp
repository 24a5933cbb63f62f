// Which language the texts come in: from a Windows language code or the POSIX locale.
#include "settings/language.h"

#include "settings/texts.h"
#include "settings_helpers.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using namespace testing;

// Runs tables of inputs through both steps of the language choice: languageCodeFromLocale turns
// locale strings into a three-letter code, and languageBase turns such a code into the base of a
// text set. Input that neither step recognises ends in English. The last test chains the steps,
// from the environment to one German text.
TEST(Language, BaseOfACode) {
    // The whole code has to match, in either case: "FRANCE" and " FRA" both contain FRA and still
    // give English.
    const struct {
        const char* code;
        int base;
    } cases[] = {
        {"FRA", kFrenchTexts},      {"fra", kFrenchTexts},   {"FRC", kFrenchTexts},
        {"frc", kFrenchTexts},      {"DEU", kGermanTexts},   {"deu", kGermanTexts},
        {"ESN", kSpanishTexts},     {"esn", kSpanishTexts},  {"esp", kSpanishTexts},
        {"EsP", kSpanishTexts},     {"ENU", kEnglishTexts},  {"enu", kEnglishTexts},
        {"nld", kEnglishTexts},     {"", kEnglishTexts},     {"DES", kEnglishTexts},
        {"FRB", kEnglishTexts},     {"ESM", kEnglishTexts},  {"FRANCE", kEnglishTexts},
        {"DEUTSCH", kEnglishTexts}, {" FRA", kEnglishTexts}, {"FR", kEnglishTexts},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageBase(c.code), c.base) << '"' << c.code << '"';
}

TEST(Language, CodeOfALocale) {
    // The country matters for French only in fr_CA; "fr_BE@euro" gives plain FRA. A language part
    // that merely begins with "fr", as in "french", gives ENU.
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
    for (const auto& c : cases) {
        EXPECT_EQ(languageCodeFromLocale(c.locale, nullptr, nullptr), c.code) << c.locale;
        EXPECT_EQ(languageCodeFromLocale(nullptr, nullptr, c.locale), c.code) << c.locale;
    }
    EXPECT_EQ(languageCodeFromLocale(nullptr, nullptr, nullptr), "ENU");
}

TEST(Language, FirstSetVariableWins) {
    // An empty value counts as unset, so {"", "es_ES", "fr_FR"} gives ESP. "C" does count as set:
    // it ends the search with ENU although the last value is French.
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
        // Named objects last until the end of the pass; unnamed temporaries would be gone before
        // the environment is read.
        const ScopedEnv all("LC_ALL", c.all);
        const ScopedEnv messages("LC_MESSAGES", c.messages);
        const ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(languageCodeFromEnvironment(), c.code) << c.code;
    }
}

TEST(Language, LocaleLeadsToItsTexts) {
    // LC_ALL outranks the other two, so whatever the machine has in LANG cannot change the result.
    const ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(localText(languageBase(languageCodeFromEnvironment()), 170), "Einstellungen");
}

} // namespace
} // namespace quillo
