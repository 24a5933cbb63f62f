#include "quillo-dump/stored_strings.h"

#include "guide/decode.h"
#include "quillo-dump/json_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

namespace {

// The most bytes a stored byte gives in the output, but for blank runs and spans, which make
// room for themselves: six for an escaped character ("&quot;", "\u001f") or a JSON line end.
constexpr std::size_t kBytesPerStored = 6;
// Room beyond that: blocks stored whole (16 bytes, 32 for blanks), encodings copied as eight
// bytes, and the line end of a last string that has no terminator.
constexpr std::size_t kExtraRoom = 64;
// The most one change of span writes: a closing tag and the longest opening tag.
constexpr std::size_t kSpanRoom = 64;
// The room made at a time for blank runs and spans, beyond what they need, so that few of them
// have to make room.
constexpr std::size_t kRoomAhead = 4096;
constexpr char kClosingTag[] = "</span>";
constexpr std::size_t kClosingTagSize = sizeof kClosingTag - 1;

} // namespace

template <Escaping kEscaping> struct StoredStrings::Sink {
    const StoredStrings& strings;
    OutputBuffer& buffer;
    const Ends& ends;
    std::size_t slack;      // room kept after roomEnd for the characters still to come
    char* o;                // where the next byte goes
    char* roomEnd;          // blank runs and spans that would end beyond it make room first
    char* crEnd = nullptr;  // just after the last CR written, when pairing CR LF
    std::size_t crSize = 0; // how many bytes that CR took
    TextStyle current{};    // the style the escapes have set
    TextStyle shown{};      // the style of the span open in the output (normal: none)
    bool restyled = false;  // current differs from shown

    // Makes room for `need` bytes and the slack; `o` moves with the text.
    [[gnu::noinline]] void grow(std::size_t need) {
        buffer.keepTo(o);
        o = buffer.room(need + kRoomAhead + slack);
        roomEnd = o + need + kRoomAhead;
        crEnd = nullptr;
    }

    // Writes the character of unscrambled byte `c`.
    [[gnu::always_inline]] void writeUnit(std::uint8_t c) {
        const Encoded& e = strings.m_encoded[c];
        if (e.lineControl != 0 && ends.pairsCrLf) [[unlikely]] {
            if (e.lineControl == kCarriageReturn) {
                std::memcpy(o, &e, sizeof e);
                o += e.size;
                crEnd = o;
                crSize = e.size;
                return;
            }
            // A LF right after a CR: the two are written as the LF alone, which pairs with
            // nothing after it.
            if (o == crEnd) {
                o -= crSize;
                crEnd = nullptr;
            }
        }
        std::memcpy(o, &e, sizeof e);
        o += e.size;
    }

    // The portable path's plain runs: found and written in one loop.
    std::size_t run(const std::uint8_t* from, std::size_t n) {
        if (restyled) [[unlikely]] {
            const std::size_t k = decode_detail::plainRunLength(from, n);
            if (k != 0) restyle();
            for (std::size_t i = 0; i < k; ++i)
                writeUnit(from[i] ^ kScramble);
            return k;
        }
        std::size_t i = 0;
        for (; i < n; ++i) {
            const std::uint8_t b = from[i];
            if (b == decode_detail::kStoredEnd || b == decode_detail::kStoredCaret ||
                b == decode_detail::kStoredBlankRun)
                break;
            writeUnit(b ^ kScramble);
        }
        return i;
    }

#if defined(__SSE2__)
    // The bytes among the 16 unscrambled bytes `v` that are written as themselves, as bits.
    static unsigned copiedBytes(__m128i v) {
        const auto is = [](__m128i b, char c) { return _mm_cmpeq_epi8(b, _mm_set1_epi8(c)); };
        // Signed compares: bytes from 0x80 up are negative and fail the first.
        __m128i copied = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)),
                                       _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
        if constexpr (kEscaping == Escaping::Json) {
            copied = _mm_andnot_si128(_mm_or_si128(is(v, '"'), is(v, '\\')), copied);
        } else if constexpr (kEscaping == Escaping::Html) {
            // With the lowest bit set, & is ', and with the second, < is >.
            const __m128i escaped =
                _mm_or_si128(_mm_or_si128(is(_mm_or_si128(v, _mm_set1_epi8(1)), '\''),
                                          is(_mm_or_si128(v, _mm_set1_epi8(2)), '>')),
                             is(v, '"'));
            copied = _mm_andnot_si128(escaped, copied);
        }
        return static_cast<unsigned>(_mm_movemask_epi8(copied));
    }
#endif

    // The wide path's plain runs, k bytes at `from` of which n may be read: unscrambled and
    // stored 16 at a time, each block kept as far as its bytes are written as themselves; the
    // others are written one by one until the next that is. The first block is stored whatever
    // k is, so that empty runs take no branch of their own.
    [[gnu::always_inline]] void plain(const std::uint8_t* from, std::size_t k, std::size_t n) {
        if (restyled && k != 0) [[unlikely]]
            restyle();
        std::size_t i = 0;
#if defined(__SSE2__)
        if (n >= 16) {
            const __m128i key = _mm_set1_epi8(static_cast<char>(kScramble));
            for (;;) {
                const __m128i v =
                    _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), key);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
                const auto copied =
                    static_cast<std::size_t>(std::countr_one(copiedBytes(v) & 0xFFFFu));
                const std::size_t left = k - i;
                if (copied >= left) {
                    o += left;
                    return;
                }
                o += copied;
                i += copied;
                if (copied < 16) {
                    do {
                        writeUnit(from[i] ^ kScramble);
                        ++i;
                    } while (i < k && !strings.m_copied[from[i] ^ kScramble]);
                    if (i == k) return;
                }
                if (n - i < 16) break;
            }
        }
#endif
        for (; i < k; ++i)
            writeUnit(from[i] ^ kScramble);
    }

    void put(std::uint8_t c) {
        if (restyled) [[unlikely]]
            restyle();
        writeUnit(c);
    }

    void blanks(std::size_t k) {
        if (restyled) [[unlikely]]
            restyle();
        const Encoded& blank = strings.m_encoded[' '];
        if (blank.size != 1) [[unlikely]] {
            for (std::size_t i = 0; i < k; ++i)
                put(' ');
            return;
        }
        if (o + k > roomEnd) [[unlikely]]
            grow(k);
#if defined(__SSE2__)
        // The first 32 whatever k is: the extra room holds them.
        const __m128i blanks = _mm_set1_epi8(blank.bytes[0]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), blanks);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), blanks);
        for (std::size_t i = 32; i < k; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), blanks);
#else
        std::memset(o, blank.bytes[0], k);
#endif
        o += k;
    }

    void style(char code) {
        if (!ends.classes) return;
        current = withToggle(current, code);
        restyled = current != shown;
    }
    void colour(std::uint8_t attribute) {
        if (!ends.classes) return;
        current = withColour(current, attribute);
        restyled = current != shown;
    }

    // Characters of the current style follow: the span of the style shown before is closed and
    // one of the current style opened. Runs of one style, however many escapes lie inside
    // them, stay one span, as they are one run in the entry's styles.
    [[gnu::noinline]] void restyle() {
        restyled = false;
        if (o + kSpanRoom > roomEnd) grow(kSpanRoom);
        if (!shown.isNormal()) {
            std::memcpy(o, kClosingTag, kClosingTagSize);
            o += kClosingTagSize;
        }
        if (!current.isNormal()) {
            const std::string& tag = ends.classes->openingTagOf(current);
            std::memcpy(o, tag.data(), tag.size());
            o += tag.size();
        }
        shown = current;
    }

    // The string ends: so does its formatting, and its line end follows.
    [[gnu::always_inline]] void endString() {
        if (!shown.isNormal() || restyled) [[unlikely]]
            endStyles();
        std::memcpy(o, ends.lineEnd, sizeof ends.lineEnd);
        o += ends.lineEndSize;
    }
    [[gnu::noinline]] void endStyles() {
        if (!shown.isNormal()) {
            if (o + kClosingTagSize > roomEnd) grow(kClosingTagSize);
            std::memcpy(o, kClosingTag, kClosingTagSize);
            o += kClosingTagSize;
        }
        current = shown = TextStyle{};
        restyled = false;
    }
};

StoredStrings::StoredStrings(const CodePageTable& table, Escaping escaping)
    : m_escaping(escaping),
      m_wide(plainRunPath() == PlainRunPath::Sse2 && showsAsciiAsItself(table)) {
    for (std::size_t b = 0; b < table.size(); ++b) {
        const std::u16string_view unit(&table[b], 1);
        std::string bytes;
        switch (escaping) {
        case Escaping::Json: {
            char escaped[32];
            bytes.assign(escaped, writeJsonEscaped(unit, escaped));
            break;
        }
        case Escaping::Html:
            bytes = htmlEscaped(unit);
            break;
        case Escaping::Text:
            bytes = toUtf8(unit);
            break;
        }
        Encoded& e = m_encoded[b];
        std::memcpy(e.bytes, bytes.data(), std::min(bytes.size(), sizeof e.bytes));
        e.size = static_cast<std::uint8_t>(bytes.size());
        e.lineControl = table[b] == u'\r' ? kCarriageReturn : table[b] == u'\n' ? kLineFeed : 0;
        m_copied[b] = b >= 0x20 && b < 0x7F && table[b] == b && bytes.size() == 1 &&
                      static_cast<unsigned char>(bytes[0]) == b;
    }
}

bool StoredStrings::writesTable(const CodePageTable& table) {
    for (const char16_t c : table)
        if (c >= 0xD800 && c <= 0xDFFF) return false;
    return true;
}

StoredStrings::Ends StoredStrings::stringEnds(StyleClasses* classes) const {
    return {{}, 0, m_escaping == Escaping::Html, classes};
}

StoredStrings::Ends StoredStrings::lineEnds(StyleClasses* classes) const {
    if (m_escaping == Escaping::Json) return {{'\\', 'r', '\\', 'n'}, 4, false, classes};
    return {{'\n'}, 1, true, classes};
}

template <Escaping kEscaping>
std::size_t StoredStrings::walk(OutputBuffer& out, Bytes stored, std::size_t q, std::size_t count,
                                const Ends& ends) const {
    const std::size_t n = stored.size();
    const std::size_t slack = kBytesPerStored * (n > q ? n - q : 0) + kExtraRoom;
    Sink<kEscaping> sink{*this, out, ends, slack, out.room(kRoomAhead + slack), nullptr};
    sink.roomEnd = sink.o + kRoomAhead;
    if (m_wide) {
        q = decode_detail::walkStringsWide(stored, q, count, sink);
    } else {
        for (std::size_t i = 0; i < count && q < n; ++i) {
            q += decode_detail::walkString(stored.subspan(q), StringKind::Text, sink) + 1;
            sink.endString();
        }
    }
    out.keepTo(sink.o);
    return q;
}

std::size_t StoredStrings::walkStrings(OutputBuffer& out, Bytes stored, std::size_t q,
                                       std::size_t count, const Ends& ends) const {
    switch (m_escaping) {
    case Escaping::Json:
        return walk<Escaping::Json>(out, stored, q, count, ends);
    case Escaping::Html:
        return walk<Escaping::Html>(out, stored, q, count, ends);
    case Escaping::Text:
        break;
    }
    return walk<Escaping::Text>(out, stored, q, count, ends);
}

std::size_t StoredStrings::writeString(OutputBuffer& out, Bytes stored, std::size_t q) const {
    if (q >= stored.size()) return q + 1;
    return walkStrings(out, stored, q, 1, stringEnds(nullptr));
}

std::size_t StoredStrings::writeStyledString(OutputBuffer& out, Bytes stored, std::size_t q,
                                             StyleClasses& classes) const {
    if (q >= stored.size()) return q + 1;
    return walkStrings(out, stored, q, 1, stringEnds(&classes));
}

void StoredStrings::writeLines(OutputBuffer& out, Bytes stored, std::size_t count) const {
    walkStrings(out, stored, 0, count, lineEnds(nullptr));
}

void StoredStrings::writeStyledLines(OutputBuffer& out, Bytes stored, std::size_t count,
                                     StyleClasses& classes) const {
    walkStrings(out, stored, 0, count, lineEnds(&classes));
}

} // namespace quillo
