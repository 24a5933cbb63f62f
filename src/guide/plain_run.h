// The two ways the strings of a record are decoded: walked byte by byte on any machine, or with
// SSE2, the ends of their plain runs found 64 bytes at a time and the runs written 16 at a time.
// Which one the reader takes is chosen at run time; both give the same output.
#pragma once

#include "guide/decode.h"
#include "guide/oem.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

/// Writes the k plain characters at `stored` through `table` (one that showsAsciiAsItself()) to
/// `out`, where the n bytes from `stored` on may be read (n >= k): 16 at a time with SSE2, each
/// block widened and those of its characters that are not printable ASCII looked up afterwards.
/// The first 32 are written whatever k is (where 32 bytes may be read), so that the many short
/// runs take no branch on their length. Writes up to 32 units beyond the k: `out` must have
/// room for them.
inline void writePlainWide(const std::uint8_t* stored, std::size_t k, std::size_t n,
                           const CodePageTable& table, char16_t* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i key = _mm_set1_epi8(static_cast<char>(kScramble));
    const __m128i shift = _mm_set1_epi8(0x60);
    const __m128i lastPrintable = _mm_set1_epi8(static_cast<char>(0x7E + 0x60 - 0x100 + 1));
    const __m128i zero = _mm_setzero_si128();
    // Widens the 16 bytes at `at`; returns which of them are printable ASCII, as bits.
    const auto widen = [&](std::size_t at) {
        const __m128i v =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + at)), key);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 8), _mm_unpackhi_epi8(v, zero));
        // Adding 0x60 moves 0x20 to 0x7E onto 0x80 to 0xDE, the signed bytes below -33, and
        // every other byte above them: one compare tells printable ASCII apart.
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmplt_epi8(_mm_add_epi8(v, shift), lastPrintable)));
    };
    // Looks up the characters from `at` on, of the `left` still wanted, that `printable`
    // (bits from `at` on) says the widening got wrong.
    const auto fix = [&](std::size_t at, std::size_t left, std::uint32_t printable) {
        const std::uint32_t wanted = left >= 32 ? ~std::uint32_t{0} : (1u << left) - 1;
        for (std::uint32_t wrong = wanted & ~printable; wrong != 0; wrong &= wrong - 1) {
            const auto j = at + static_cast<std::size_t>(std::countr_zero(wrong));
            out[j] = table[stored[j] ^ kScramble];
        }
    };
    if (n >= 32) {
        fix(0, k, widen(0) | widen(16) << 16);
        for (i = 32; i < k && n - i >= 16; i += 16)
            fix(i, std::min<std::size_t>(k - i, 16), widen(i));
    } else if (n >= 16) {
        fix(0, std::min<std::size_t>(k, 16), widen(0));
        i = 16;
    }
#endif
    for (; i < k; ++i)
        out[i] = table[stored[i] ^ kScramble];
}

/// The bytes among the 16 stored bytes at `stored` that end a plain run (a terminator, a caret,
/// a blank run) as bits, bit i for byte i.
inline unsigned runEnds16(const std::uint8_t* stored) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored));
    const __m128i ends = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(kStoredEnd))),
                     _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(kStoredCaret)))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(kStoredBlankRun))));
    return static_cast<unsigned>(_mm_movemask_epi8(ends));
#else
    unsigned mask = 0;
    for (int i = 0; i < 16; ++i)
        if (stored[i] == kStoredEnd || stored[i] == kStoredCaret || stored[i] == kStoredBlankRun)
            mask |= 1u << i;
    return mask;
#endif
}

/// runEnds() of fewer than 64 bytes, out of line: most windows are whole.
[[gnu::noinline]] inline std::uint64_t runEndsNearTheEnd(const std::uint8_t* stored,
                                                         std::size_t n) {
    std::uint64_t mask = 0;
    std::size_t i = 0;
    for (; n - i >= 16; i += 16)
        mask |= std::uint64_t{runEnds16(stored + i)} << i;
    if (i == n) return mask;
    if (n >= 16) {
        // The last bytes: a block that ends with them, the bytes before them dropped.
        const std::size_t before = 16 - (n - i);
        return mask | std::uint64_t{runEnds16(stored + n - 16) >> before} << i;
    }
    for (; i < n; ++i)
        if (stored[i] == kStoredEnd || stored[i] == kStoredCaret || stored[i] == kStoredBlankRun)
            mask |= std::uint64_t{1} << i;
    return mask;
}

/// runEnds16() of the first min(64, n) of the n stored bytes at `stored`, 64 bits, looking at
/// none beyond them.
[[gnu::always_inline]] inline std::uint64_t runEnds(const std::uint8_t* stored, std::size_t n) {
    if (n < 64) return runEndsNearTheEnd(stored, n);
    return runEnds16(stored) | std::uint64_t{runEnds16(stored + 16)} << 16 |
           std::uint64_t{runEnds16(stored + 32)} << 32 |
           std::uint64_t{runEnds16(stored + 48)} << 48;
}

/// Walks the strings from `q` on of `stored` as walkString() walks each (StringKind::Text), until
/// `count` are walked or the next would start at or beyond the end; returns where the string
/// after the last walked one starts. The bytes that end plain runs are found 64 at a time as bit
/// masks, so that finding the next one waits on no load; each plain run goes to
/// `sink.plain(from, k, n)` (its k bytes at `from`, of which n may be read), each escape and
/// blank run to the sink as in walkString(), and `sink.endString()` is called after each string.
/// Never looks at a byte at or beyond stored.size().
template <class Sink>
std::size_t walkStringsWide(Bytes stored, std::size_t q, std::size_t count, Sink& sink) {
    const std::uint8_t* const s = stored.data();
    const std::size_t n = stored.size();
    if (q >= n || count == 0) return q;
    std::size_t window = q; // the mask's bit 0 is this byte
    std::uint64_t mask = runEnds(s + window, n - window);
    std::size_t p = q;
    std::size_t walked = 0;
    for (;;) {
        while (mask == 0) {
            window += 64;
            if (window >= n) {
                // The last string runs to the end of the bytes: it has no terminator.
                sink.plain(s + p, n - p, n - p);
                sink.endString();
                return n + 1;
            }
            mask = runEnds(s + window, n - window);
        }
        const std::size_t stop = window + static_cast<std::size_t>(std::countr_zero(mask));
        sink.plain(s + p, stop - p, n - p);
        if (s[stop] == kStoredEnd) {
            // Most strings end at a terminator: that one byte alone is taken.
            sink.endString();
            p = stop + 1;
            if (++walked == count || p >= n) return p;
            mask &= mask - 1;
            continue;
        }
        const SpecialStep step = takeSpecial(s, n, stop, StringKind::Text, sink);
        if (step.ended) {
            sink.endString();
            p = step.next + 1;
            if (++walked == count || p >= n) return p;
        } else {
            p = step.next;
        }
        // The ends the step went past are dropped.
        const std::size_t passed = p - window;
        if (passed < 64) {
            mask &= ~std::uint64_t{0} << passed;
        } else {
            window = p;
            mask = runEnds(s + window, n - window);
        }
    }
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

/// Writes `k` blanks at `out`, eight at a time with SSE2: the first 32 whatever k is, so that the
/// common short runs take no branch on their length; up to 32 units beyond the k may be written
/// too, so `out` must have room for them.
inline void fillBlanks(char16_t* out, std::size_t k, char16_t blank) {
#if defined(__SSE2__)
    const __m128i blanks = _mm_set1_epi16(static_cast<short>(blank));
    for (std::size_t i = 0; i < 32; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blanks);
    for (std::size_t i = 32; i < k; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blanks);
#else
    for (std::size_t i = 0; i < k; ++i)
        out[i] = blank;
#endif
}

} // namespace decode_detail

} // namespace quillo
