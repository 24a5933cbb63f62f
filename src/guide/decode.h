// Decoding of the scrambled bytes of guide records: numbers and strings.
#pragma once

#include "guide/byte_source.h"

#include <cstddef>
#include <cstdint>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

/// The key every byte of a record is stored XORed with.
inline constexpr std::uint8_t kScramble = 0x1A;

/// Which kind of string is decoded: menu titles and prompts use 0xFF as a fixed space.
enum class StringKind { Text, Menu };

namespace decode_detail {

/// Stored byte i of `stored` unscrambled, or 0 when the span has no byte i.
inline unsigned unscrambledAt(Bytes stored, std::size_t i) {
    return i < stored.size() ? static_cast<std::uint8_t>(stored[i] ^ kScramble) : 0u;
}

} // namespace decode_detail

/// Signed 16-bit word from stored bytes 0 and 1; bytes missing from the span read as 0. Inline:
/// every record's header and list is read through it.
inline std::int16_t readWord(Bytes stored) {
    using decode_detail::unscrambledAt;
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(unscrambledAt(stored, 0) | unscrambledAt(stored, 1) << 8));
}

/// Signed 32-bit dword from stored bytes 0 to 3, little-endian; bytes missing read as 0.
inline std::int32_t readDword(Bytes stored) {
    using decode_detail::unscrambledAt;
    return static_cast<std::int32_t>(unscrambledAt(stored, 0) | unscrambledAt(stored, 1) << 8 |
                                     unscrambledAt(stored, 2) << 16 |
                                     unscrambledAt(stored, 3) << 24);
}

/// The table that reads every OEM byte as itself, for decodeInto(): strings decoded to OEM bytes.
struct IdentityBytes {
    constexpr std::uint8_t operator[](std::uint8_t c) const { return c; }
};

/// Stored length of the string at the start of `stored`, terminator included (size + 1 without
/// one).
std::size_t storedStringLength(Bytes stored);

/// Plain OEM text of the string at the start of `stored`: escapes dropped, blank runs expanded
/// (decodeFormatted in formatted_string.h gives the same text with its style runs).
std::string decodeString(Bytes stored, StringKind kind = StringKind::Text);

namespace decode_detail {

// The stored bytes that end a run of plain characters: the terminator, a caret, a blank run.
inline constexpr std::uint8_t kStoredEnd = 0x00 ^ kScramble;
inline constexpr std::uint8_t kStoredCaret = '^' ^ kScramble;
inline constexpr std::uint8_t kStoredBlankRun = 0xFF ^ kScramble;

/// How many of the n stored bytes at `stored` are plain characters before the first byte that
/// ends a plain run.
inline std::size_t plainRunLength(const std::uint8_t* stored, std::size_t n) {
    std::size_t i = 0;
    while (i < n && stored[i] != kStoredEnd && stored[i] != kStoredCaret &&
           stored[i] != kStoredBlankRun)
        ++i;
    return i;
}

/// plainRunLength(), looking at 16 bytes at a time with SSE2 where the compiler has it.
inline std::size_t plainRunLengthWide(const std::uint8_t* stored, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i end = _mm_set1_epi8(static_cast<char>(kStoredEnd));
    const __m128i caret = _mm_set1_epi8(static_cast<char>(kStoredCaret));
    const __m128i blankRun = _mm_set1_epi8(static_cast<char>(kStoredBlankRun));
    while (n - i >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + i));
        const __m128i ends =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, end), _mm_cmpeq_epi8(v, caret)),
                         _mm_cmpeq_epi8(v, blankRun));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
        i += 16;
    }
#endif
    return i + plainRunLength(stored + i, n - i);
}

/// Writes the plain characters at the start of the n stored bytes at `stored` through `table`
/// (indexed by the unscrambled byte) to `out`, up to the first byte that ends a plain run;
/// returns how many bytes that took. Scanning and writing in one loop keeps the common case to
/// one pass over the bytes.
template <class Char, class Table>
std::size_t writePlainRun(const std::uint8_t* stored, std::size_t n, const Table& table,
                          Char* out) {
    std::size_t i = 0;
    for (; i < n; ++i) {
        const std::uint8_t b = stored[i];
        if (b == kStoredEnd || b == kStoredCaret || b == kStoredBlankRun) break;
        out[i] = static_cast<Char>(table[b ^ kScramble]);
    }
    return i;
}

/// Where the walk of a string goes on after a byte that ends a plain run: at `next`, or, when
/// `ended`, nowhere, the string having stopped at `next` (its terminator's index, or the number
/// of bytes when it has none).
struct SpecialStep {
    std::size_t next;
    bool ended;
};

// Takes the byte at `p` of the n stored bytes at `s`, one that ends a plain run (a terminator,
// a caret or a blank run), with the bytes of its escape or blank run: what they give goes to
// the sink as walkString() says. Never looks at a byte at or beyond n. Always inlined, so that
// the walk that calls it keeps its state in registers.
template <class Sink>
[[gnu::always_inline]] inline SpecialStep takeSpecial(const std::uint8_t* s, std::size_t n,
                                                      std::size_t p, StringKind kind, Sink& sink) {
    const auto at = [s](std::size_t i) { return static_cast<std::uint8_t>(s[i] ^ kScramble); };
    const auto isHex = [](std::uint8_t c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    const auto hexValue = [](std::uint8_t c) -> std::uint8_t {
        if (c <= '9') return static_cast<std::uint8_t>(c - '0');
        return static_cast<std::uint8_t>((c | 0x20) - 'a' + 10);
    };
    const std::uint8_t c = at(p);
    if (c == 0) return {p, true};
    if (c == '^') {
        if (p + 1 >= n) return {n, true};
        const std::uint8_t d = at(p + 1);
        switch (d) {
        case 0:
            return {p + 1, true};
        case 'A':
        case 'a':
        case 'C':
        case 'c':
            if (p + 3 < n && isHex(at(p + 2)) && isHex(at(p + 3))) {
                const auto value =
                    static_cast<std::uint8_t>(hexValue(at(p + 2)) * 16 + hexValue(at(p + 3)));
                if ((d | 0x20) == 'c')
                    sink.put(value);
                else
                    sink.colour(value);
                return {p + 4, false};
            }
            sink.put('^');
            return {p + 1, false};
        case '^':
            sink.put('^');
            return {p + 2, false};
        case 'B':
        case 'b':
        case 'U':
        case 'u':
        case 'R':
        case 'r':
        case 'N':
        case 'n':
            sink.style(static_cast<char>(d & 0xDF));
            return {p + 2, false};
        default:
            sink.put('^');
            return {p + 1, false};
        }
    }
    // 0xFF
    if (kind == StringKind::Menu) {
        sink.put(' ');
        return {p + 1, false};
    }
    if (p + 1 >= n) return {n, true};
    const std::uint8_t count = at(p + 1);
    if (count == 0) {
        sink.put(' ');
        return {p + 1, true};
    }
    sink.blanks(count);
    return {p + 2, false};
}

// Walks one string. `sink.run(from, k)` takes the plain characters at the start of the k stored
// bytes at `from` (plainRunLength, writePlainRun) and returns how many it took; each other
// output byte goes to `sink.put` and each blank run to `sink.blanks`. The style escapes go to
// `sink.style` (^B, ^U, ^R, ^N as the upper-case letter, either case in the string) and
// `sink.colour` (the attribute of ^Axx); they give no characters, so a sink that only wants the
// text makes both empty and the compiler drops them. Never looks at a byte at
// or beyond stored.size(). Returns where it stopped: the index of the string's terminator, or
// stored.size() when it has none. No escape or blank run ever skips a
// terminator, so the next string of a list starts one byte later, as storedStringLength says.
template <class Sink> std::size_t walkString(Bytes stored, StringKind kind, Sink& sink) {
    const std::uint8_t* const s = stored.data();
    const std::size_t n = stored.size();
    std::size_t p = 0;
    while (p < n) {
        // Most bytes are plain characters: the sink takes their run in a tight loop.
        p += sink.run(s + p, n - p);
        if (p == n) return n;
        const SpecialStep step = takeSpecial(s, n, p, kind, sink);
        if (step.ended) return step.next;
        p = step.next;
    }
    return n;
}

struct CountSink {
    std::size_t count = 0;
    std::size_t run(const std::uint8_t* from, std::size_t n) {
        const std::size_t k = plainRunLength(from, n);
        count += k;
        return k;
    }
    void put(std::uint8_t) { ++count; }
    void blanks(std::size_t k) { count += k; }
    void style(char) {}
    void colour(std::uint8_t) {}
};

} // namespace decode_detail

/// Number of characters decodeString gives for the string at the start of `stored`.
inline std::size_t decodedLength(Bytes stored, StringKind kind) {
    decode_detail::CountSink sink;
    decode_detail::walkString(stored, kind, sink);
    return sink.count;
}

/// Decodes the string at the start of `stored` into `out`, mapping each OEM byte through `table`;
/// `out` must have room for decodedLength() characters. Returns the end of what was written.
template <class Char, class Table>
Char* decodeInto(Bytes stored, StringKind kind, const Table& table, Char* out) {
    struct WriteSink {
        Char* out;
        const Table& table;
        std::size_t run(const std::uint8_t* from, std::size_t n) {
            const std::size_t k = decode_detail::writePlainRun(from, n, table, out);
            out += k;
            return k;
        }
        void put(std::uint8_t c) { *out++ = static_cast<Char>(table[c]); }
        void blanks(std::size_t k) {
            const Char blank = static_cast<Char>(table[' ']);
            for (std::size_t i = 0; i < k; ++i)
                *out++ = blank;
        }
        void style(char) {}
        void colour(std::uint8_t) {}
    } sink{out, table};
    decode_detail::walkString(stored, kind, sink);
    return sink.out;
}

} // namespace quillo
