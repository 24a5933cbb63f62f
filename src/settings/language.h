// Which language the texts are shown in.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

/// The text base (see texts.h) of a Windows language code: FRA and FRC French, DEU German,
/// ESN and ESP Spanish, without regard to case; any other value, empty too, English.
int languageBase(std::string_view code);

/// The language code for a POSIX locale, taken from the first of LC_ALL, LC_MESSAGES and LANG
/// that is set and not empty (null: not set): FRC for French in Canada, FRA for other French,
/// DEU for German, ESP for Spanish, ENU for anything else.
std::string languageCodeFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

/// languageCodeFromLocale() with the values of the environment.
std::string languageCodeFromEnvironment();

} // namespace quillo
