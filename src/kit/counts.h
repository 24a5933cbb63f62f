// Numbers and counted things as a user reads them: digits grouped for the locale, and the noun
// in the form the language takes for the count.
#pragma once

#include "base/texts.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace quillo::kit {

/// The locale numbers are written in: the system's when it is of `language`, else the
/// language's own (so that a German text never shows English digit groups).
QLocale numberLocale(Language language);

/// `n` with its digits grouped as `locale` groups them ("18,120", "18.120").
QString numberText(const QLocale& locale, std::uint64_t n);

/// `one` or `many` (texts with "%1" for the number) in the form `language` takes for `n`: the
/// first for 1 (in French for 0 and 1 alike), the second for every other count.
Text countForm(Language language, Text one, Text many, std::uint64_t n);

/// "1 hit", "18,120 hits": the form of `one` or `many` for `n`, with `n` written for `locale`.
QString countText(const Texts& texts, const QLocale& locale, Text one, Text many, std::uint64_t n);

} // namespace quillo::kit
