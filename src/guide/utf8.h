// Strict reading of UTF-8: the one decoder of command-line texts, file names and requests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillo {

/// A UTF-8 sequence: its code point and how many bytes it takes.
struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0; ///< 0: no valid sequence
};

/// The valid UTF-8 sequence at the start of `bytes` (an ASCII byte is one); length 0 when none
/// starts there: a byte that starts no sequence, a cut one, an overlong form, a surrogate, or a
/// code point beyond U+10FFFF.
Utf8Sequence utf8SequenceAt(std::string_view bytes);

/// Appends the code point `cp` (U+10FFFF at most) to `out` as UTF-16; every code point is kept,
/// U+FEFF too.
void appendUtf16(std::u16string& out, char32_t cp);

/// `bytes` as UTF-16: each valid UTF-8 sequence as its code point, and every other byte as the
/// unit of the same value.
std::u16string utf8OrBytesToUtf16(std::string_view bytes);

} // namespace quillo
