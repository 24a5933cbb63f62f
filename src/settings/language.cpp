/*
 * Turns locale strings into language codes and those codes into text bases.
 * languageCodeFromEnvironment() passes three environment values to languageCodeFromLocale(), whose
 * result suits languageBase(). Both steps compare in ASCII upper case through upper() and end at
 * English when nothing matches.
 */
#include "settings/language.h"

#include "settings/texts.h"

#include <cstdlib>

namespace quillo {

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

int languageBase(std::string_view code) {
    const std::string c = upper(code);
    if (c == "FRA" || c == "FRC") return kFrenchTexts;
    if (c == "DEU") return kGermanTexts;
    if (c == "ESN" || c == "ESP") return kSpanishTexts;
    return kEnglishTexts;
}

std::string languageCodeFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    std::string_view locale;
    // The first value that is not empty decides, even when its language is unknown here: LC_ALL
    // "C" with LANG "de_DE" gives ENU.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // language[_territory][.codeset][@modifier], or language-territory as some systems set it
    locale = locale.substr(0, locale.find_first_of(".@"));
    // "fr_CA.UTF-8" is "fr_CA" by now: the separator at 2 splits it into "FR" and "CA", which
    // gives FRC.
    const auto separator = locale.find_first_of("_-");
    const std::string language = upper(locale.substr(0, separator));
    const std::string territory =
        separator == std::string_view::npos ? std::string() : upper(locale.substr(separator + 1));
    if (language == "FR") return territory == "CA" ? "FRC" : "FRA";
    if (language == "DE") return "DEU";
    if (language == "ES") return "ESP";
    return "ENU";
}

std::string languageCodeFromEnvironment() {
    return languageCodeFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                  std::getenv("LANG"));
}

} // namespace quillo
