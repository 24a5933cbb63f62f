// The two ways a plain run of a record is decoded: byte by byte on any machine, or 16 bytes at a
// time with SSE2. Which one the reader takes is chosen at run time; both give the same output.
#pragma once

#include "guide/decode.h"
#include "guide/oem.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

/// How plain runs are decoded.
enum class PlainRunPath { Portable, Sse2 };

/// The path the reader takes: SSE2 where the machine has it, unless setPlainRunPath() chose.
PlainRunPath plainRunPath();

/// Makes the reader take `path` from now on, in every thread (for comparing the two); false,
/// changing nothing, when the machine cannot take it.
bool setPlainRunPath(PlainRunPath path);

/// True when `table` shows every printable ASCII byte (0x20 to 0x7E) as itself, as every code
/// page the reader knows does: the SSE2 path widens those bytes without looking them up.
bool showsAsciiAsItself(const CodePageTable& table);

namespace decode_detail {

/// writePlainRun() for a table that showsAsciiAsItself(), classifying 16 bytes at a time: a
/// block without a byte that ends the run is written whole, widened when it is all printable
/// ASCII and looked up byte by byte otherwise; the block that holds the end is written up to it.
/// Writes up to 16 units beyond what it returns: `out` must have room for them.
inline std::size_t writePlainRunWide(const std::uint8_t* stored, std::size_t n,
                                     const CodePageTable& table, char16_t* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i key = _mm_set1_epi8(static_cast<char>(kScramble));
    const __m128i end = _mm_set1_epi8(static_cast<char>(kStoredEnd));
    const __m128i caret = _mm_set1_epi8(static_cast<char>(kStoredCaret));
    const __m128i blankRun = _mm_set1_epi8(static_cast<char>(kStoredBlankRun));
    const __m128i belowPrintable = _mm_set1_epi8(0x1F);
    const __m128i delete_ = _mm_set1_epi8(0x7F);
    const __m128i zero = _mm_setzero_si128();
    while (n - i >= 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + i));
        const __m128i ends =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(s, end), _mm_cmpeq_epi8(s, caret)),
                         _mm_cmpeq_epi8(s, blankRun));
        const auto endMask = static_cast<unsigned>(_mm_movemask_epi8(ends));
        // The bytes of the block that belong to the run.
        const std::size_t k = endMask ? static_cast<std::size_t>(__builtin_ctz(endMask)) : 16;
        const __m128i v = _mm_xor_si128(s, key);
        // Signed compares: bytes from 0x80 up are negative and fail the first.
        const __m128i printable =
            _mm_and_si128(_mm_cmpgt_epi8(v, belowPrintable), _mm_cmplt_epi8(v, delete_));
        const auto printableMask = static_cast<unsigned>(_mm_movemask_epi8(printable));
        const unsigned runMask = (1u << k) - 1;
        if ((printableMask & runMask) == runMask) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
        } else {
            for (std::size_t j = 0; j < k; ++j)
                out[i + j] = table[stored[i + j] ^ kScramble];
        }
        i += k;
        if (k < 16) return i;
    }
#endif
    // The last bytes, fewer than a block: the portable loop takes them.
    return i + writePlainRun(stored + i, n - i, table, out + i);
}

/// Where the first of the n stored bytes at `stored` lies that is a string's terminator or a
/// caret, looking at 16 bytes at a time with SSE2 where the compiler has it; n when none is.
inline std::size_t endOrCaret(const std::uint8_t* stored, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i end = _mm_set1_epi8(static_cast<char>(kStoredEnd));
    const __m128i caret = _mm_set1_epi8(static_cast<char>(kStoredCaret));
    for (; n - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + i));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, end), _mm_cmpeq_epi8(v, caret))));
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    while (i < n && stored[i] != kStoredEnd && stored[i] != kStoredCaret)
        ++i;
    return i;
}

/// Writes `k` blanks at `out`, eight at a time with SSE2: up to 7 units beyond the k may be
/// written too, so `out` must have room for them.
inline void fillBlanks(char16_t* out, std::size_t k, char16_t blank) {
#if defined(__SSE2__)
    const __m128i blanks = _mm_set1_epi16(static_cast<short>(blank));
    for (std::size_t i = 0; i < k; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blanks);
#else
    for (std::size_t i = 0; i < k; ++i)
        out[i] = blank;
#endif
}

} // namespace decode_detail

} // namespace quillo
