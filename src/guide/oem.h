// OEM (DOS) text to Unicode, one character per byte.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quillo {

/// Maps each OEM byte to one UTF-16 code unit of the Basic Multilingual Plane.
using CodePageTable = std::array<char16_t, 256>;

/// Code page 437 as DOS showed it: 0x01 to 0x1F and 0x7F are picture characters, 0x00 a blank.
const CodePageTable& cp437();

/// The code page guides are read with unless another is chosen for them.
inline constexpr int kDefaultCodePage = 437;

/// The table of DOS code page `codePage` (437, 850, 852, 857, 860, 863, 865 or 866), or null for
/// a number without one. Every table shows 0x00 to 0x1F and 0x7F as cp437() does: those are the
/// same picture characters in all of them. A byte a code page leaves undefined shows as U+FFFD.
const CodePageTable* codePageTable(int codePage);

/// The numbers codePageTable() knows, in the order they are offered: 437 first.
std::span<const int> supportedCodePages();

/// Every byte as the code unit of the same value, for texts read without conversion.
const CodePageTable& latin1();

/// Converts OEM text through `table`; the result has exactly one unit per byte.
std::u16string oemToUnicode(std::string_view oem, const CodePageTable& table = cp437());

/// UTF-8 form of UTF-16 text (unpaired surrogates become U+FFFD).
std::string toUtf8(std::u16string_view text);

/// Appends the UTF-8 form of `text` to `out`, as toUtf8() gives it.
void appendUtf8(std::string& out, std::u16string_view text);

/// Writes the UTF-8 form of `text` at `out`, which must have room for three bytes a unit;
/// returns the end of what was written.
char* writeUtf8(std::u16string_view text, char* out);

} // namespace quillo
