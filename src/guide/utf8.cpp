/*
 * Decodes UTF-8 strictly and writes UTF-16. utf8OrBytesToUtf16() walks the input, asking
 * utf8SequenceAt() for a sequence at each position: a valid one goes through appendUtf16(), while
 * length 0 makes it copy one byte and move on, so the walk always advances.
 */
#include "guide/utf8.h"

#include <cstdint>

namespace quillo {

Utf8Sequence utf8SequenceAt(std::string_view s) {
    if (s.empty()) return {};
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(0);
    if (b0 < 0x80) return {b0, 1};
    std::size_t n = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, cp = b0 & 0x1Fu, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, cp = b0 & 0x0Fu, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, cp = b0 & 0x07u, min = 0x10000;
    } else {
        return {};
    }
    if (n > s.size()) return {};
    for (std::size_t k = 1; k < n; ++k) {
        const std::uint8_t b = byte(k);
        if ((b & 0xC0u) != 0x80u) return {};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {};
    return {cp, n};
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
        return;
    }
    // A surrogate pair: 0x1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

std::u16string utf8OrBytesToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Sequence seq = utf8SequenceAt(bytes.substr(i));
        if (seq.length == 0) {
            // Through uint8_t first, since a signed char would turn 0xE9 into 0xFFE9.
            out += static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]));
            ++i;
        } else {
            appendUtf16(out, seq.codePoint);
            i += seq.length;
        }
    }
    return out;
}

} // namespace quillo
