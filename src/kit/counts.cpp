/*
 * Turns a count into text: countText picks the wording with countForm and puts the digits from
 * numberText in its placeholder. The locale comes from the caller, and numberLocale finds one that
 * suits the language.
 */
#include "kit/counts.h"

#include "kit/ui_texts.h"

namespace quillo::kit {

QLocale numberLocale(Language language) {
    QLocale::Language wanted = QLocale::English;
    QLocale::Territory home = QLocale::UnitedStates;
    switch (language) {
    case Language::French:
        wanted = QLocale::French;
        home = QLocale::France;
        break;
    case Language::German:
        wanted = QLocale::German;
        home = QLocale::Germany;
        break;
    case Language::Spanish:
        wanted = QLocale::Spanish;
        home = QLocale::Spain;
        break;
    case Language::English:
        break;
    }
    const QLocale system = QLocale::system();
    // Only the language is compared, not the territory: a Swiss German system keeps its own
    // separators for German texts.
    if (system.language() == wanted) return system;
    return QLocale(wanted, home);
}

QString numberText(const QLocale& locale, std::uint64_t n) {
    QLocale grouped = locale;
    // Clears the option on a copy, so digits are grouped even when the locale passed in omits
    // separators.
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(static_cast<qulonglong>(n));
}

Text countForm(Language language, Text one, Text many, std::uint64_t n) {
    const bool single = language == Language::French ? n < 2 : n == 1;
    return single ? one : many;
}

QString countText(const Texts& texts, const QLocale& locale, Text one, Text many, std::uint64_t n) {
    return uiText(texts, countForm(texts.language(), one, many, n)).arg(numberText(locale, n));
}

} // namespace quillo::kit
