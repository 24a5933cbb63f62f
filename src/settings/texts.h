// The texts of the user interface in French, English, German and Spanish.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

/// A text's identifier is the base of its language plus the number of the text (10 to 590).
inline constexpr int kFrenchTexts = 1000;
inline constexpr int kEnglishTexts = 2000;
inline constexpr int kGermanTexts = 3000;
inline constexpr int kSpanishTexts = 4000;

/// The UTF-8 text with identifier `id`, or "" when there is none. The first letter of `type`
/// tells the kind wanted, without regard to case: "C" (as in "CHARACTER") is text, the only kind
/// stored; any other type gives "".
std::string storedValue(int id, std::string_view type = "CHARACTER");

/// Text `n` of the language whose base is `langBase`: storedValue(langBase + n).
std::string localText(int langBase, int n);

} // namespace quillo
