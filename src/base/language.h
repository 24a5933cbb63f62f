// Which language the texts are shown in.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

/// A language of the user interface. Its value is the base of its texts' stored numbers: the
/// text numbered n is stored as the language's value plus n.
enum class Language {
    French = 1000,
    English = 2000,
    German = 3000,
    Spanish = 4000,
};

/// The language of a Windows language code: FRA and FRC French, DEU German, ESN and ESP
/// Spanish, without regard to case; any other value, empty too, English.
Language languageFromCode(std::string_view code);

/// The language code for a POSIX locale, taken from the first of LC_ALL, LC_MESSAGES and LANG
/// that is set and not empty (null: not set): FRC for French in Canada, FRA for other French,
/// DEU for German, ESP for Spanish, ENU for anything else.
std::string languageCodeFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

/// languageCodeFromLocale() with the values of the environment.
std::string languageCodeFromEnvironment();

/// The language the environment's locale asks for: languageFromCode() of
/// languageCodeFromEnvironment().
Language languageFromEnvironment();

/// The two-letter ISO 639-1 name of `language`: "fr", "en", "de" or "es".
std::string_view isoName(Language language);

} // namespace quillo
