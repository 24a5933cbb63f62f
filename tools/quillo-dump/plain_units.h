// Copying the UTF-16 units that stand for themselves in the output, sixteen at a time, and the
// runs beyond ASCII as UTF-8.
#pragma once

#include "guide/oem.h"

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

#if defined(__SSE2__)
/// Narrows the units from `i` on to bytes at `o`, sixteen at a time (then eight), up to the
/// first unit that `special` marks or to the last whole group of eight; moves `i` and `o` past
/// what it copied. `special(low, high, bytes)` is given the units as two vectors of eight and
/// as sixteen bytes narrowed with unsigned saturation (a unit above 255 gives 255, one of 0x8000
/// or above 0), and gives all ones in each byte whose unit is to be looked at; for a group of
/// eight, `low` and `high` are the same units. The room at `o` must hold sixteen bytes more than
/// what is copied: every group is stored whole.
template <typename Special>
inline void copyPlainUnits(const char16_t* units, std::size_t n, std::size_t& i, char*& o,
                           Special special) {
    const auto load = [units](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
    };
    while (n - i >= 16) {
        const __m128i low = load(i), high = load(i + 8);
        const __m128i bytes = _mm_packus_epi16(low, high);
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special(low, high, bytes)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), bytes);
        const std::size_t plain = mask ? static_cast<std::size_t>(__builtin_ctz(mask)) : 16;
        o += plain;
        i += plain;
        if (plain < 16) return;
    }
    if (n - i >= 8) {
        const __m128i v = load(i);
        const __m128i bytes = _mm_packus_epi16(v, v);
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special(v, v, bytes))) & 0xFF;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), bytes);
        const std::size_t plain = mask ? static_cast<std::size_t>(__builtin_ctz(mask)) : 8;
        o += plain;
        i += plain;
    }
}
#endif

/// Writes the units from `i` on that lie beyond ASCII, up to `end`, as UTF-8 at `o` (three
/// bytes a unit at most), as writeUtf8() writes that run; moves `i` and `o` past them.
inline void copyWideUnits(const char16_t* units, std::size_t end, std::size_t& i, char*& o) {
    while (i < end && units[i] >= 0x80) {
        const unsigned c = units[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            // Pairs and lone halves as the reader writes them: the rest of the run is its.
            std::size_t stop = i + 1;
            while (stop < end && units[stop] >= 0x80)
                ++stop;
            o = writeUtf8(std::u16string_view(units + i, stop - i), o);
            i = stop;
            return;
        }
        if (c < 0x800) {
            *o++ = static_cast<char>(0xC0 | (c >> 6));
        } else {
            *o++ = static_cast<char>(0xE0 | (c >> 12));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
        ++i;
    }
}

} // namespace quillo
