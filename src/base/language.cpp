/*
 * Finds the language of the texts in two steps: the environment's locale becomes a three-letter
 * code, and the code becomes a Language. Whatever is not recognised on the way ends as English, so
 * no step reports a failure.
 */
#include "base/language.h"

#include <cstdlib>

namespace quillo {

namespace {

// Changes ASCII letters only, so the result does not depend on the C library's current locale.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

Language languageFromCode(std::string_view code) {
    const std::string c = upper(code);
    if (c == "FRA" || c == "FRC") return Language::French;
    if (c == "DEU") return Language::German;
    if (c == "ESN" || c == "ESP") return Language::Spanish;
    return Language::English;
}

std::string languageCodeFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    std::string_view locale;
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // language[_territory][.codeset][@modifier], or language-territory as some systems set it
    locale = locale.substr(0, locale.find_first_of(".@"));
    // "fr_CA.UTF-8" has been cut to "fr_CA" here and splits into "FR" and "CA", which gives FRC.
    // With no variable set, the locale is empty and gives ENU.
    const auto separator = locale.find_first_of("_-");
    const std::string language = upper(locale.substr(0, separator));
    // Without the test for npos, npos + 1 would wrap to 0 and the whole locale would pass for the
    // territory.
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

Language languageFromEnvironment() {
    return languageFromCode(languageCodeFromEnvironment());
}

std::string_view isoName(Language language) {
    switch (language) {
    case Language::French:
        return "fr";
    case Language::German:
        return "de";
    case Language::Spanish:
        return "es";
    case Language::English:
        break;
    }
    return "en";
}

} // namespace quillo
