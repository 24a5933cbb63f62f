#include "quillo-dump/json_writer.h"

#include "guide/oem.h"
#include "quillo-dump/plain_units.h"

#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

namespace {

// Writes the JSON escape of the control character, quote or backslash `c` at `o` (six bytes
// at most); returns the end of what was written.
char* writeEscape(char* o, unsigned c) {
    static const char* hex = "0123456789abcdef";
    *o++ = '\\';
    switch (c) {
    case '"':
    case '\\':
        *o++ = static_cast<char>(c);
        break;
    case '\n':
        *o++ = 'n';
        break;
    case '\r':
        *o++ = 'r';
        break;
    case '\t':
        *o++ = 't';
        break;
    default:
        *o++ = 'u';
        *o++ = '0';
        *o++ = '0';
        *o++ = hex[(c >> 4) & 15];
        *o++ = hex[c & 15];
    }
    return o;
}

// The most bytes string() writes for `n` units or bytes: six for an escape, quotes around.
std::size_t escapedRoom(std::size_t n) {
    return 6 * n + 2;
}

} // namespace

void JsonWriter::separate() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_first.empty()) return;
    char* o = m_out.room(indentRoom() + 1);
    if (!m_first.back()) *o++ = ',';
    m_first.back() = false;
    m_out.keepTo(writeIndent(o));
}

std::size_t JsonWriter::indentRoom() const {
    return 2 * m_first.size() + kLineCopied;
}

char* JsonWriter::writeIndent(char* o) const {
    // A line end and the blanks of the depth cut from one line: copied whole, a length the
    // compiler copies inline, and kept as far as the depth needs. Deeper nesting is filled.
    static constexpr char kLine[kLineCopied + 1] = "\n                               ";
    static_assert(sizeof kLine == kLineCopied + 1);
    if (m_oneLine) return o;
    const std::size_t blanks = 2 * m_first.size();
    if (blanks < kLineCopied) {
        std::memcpy(o, kLine, kLineCopied);
        return o + blanks + 1;
    }
    *o++ = '\n';
    std::memset(o, ' ', blanks);
    return o + blanks;
}

void JsonWriter::open(char c) {
    separate();
    m_out += c;
    m_first.push_back(true);
}

void JsonWriter::close(char c) {
    const bool empty = m_first.back();
    m_first.pop_back();
    char* o = m_out.room(indentRoom() + 2);
    if (!empty) o = writeIndent(o);
    *o++ = c;
    if (m_first.empty()) *o++ = '\n';
    m_out.keepTo(o);
    m_out.flushWhenFull();
}

void JsonWriter::value(std::string_view utf8) {
    separate();
    string(utf8);
}

void JsonWriter::value(std::u16string_view text) {
    separate();
    string(text);
}

void JsonWriter::value(std::int64_t n) {
    separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    m_out += std::string_view(digits, static_cast<std::size_t>(end - digits));
}

void JsonWriter::logical(bool b) {
    separate();
    m_out += std::string_view(b ? "true" : "false");
}

void JsonWriter::string(std::string_view s) {
    char* o = m_out.room(escapedRoom(s.size()));
    *o++ = '"';
    o = writeJsonEscaped(s, o);
    *o++ = '"';
    m_out.keepTo(o);
}

char* writeJsonEscaped(std::string_view s, char* o) {
    // Bytes that stand for themselves are copied; only the few that need an escape are not.
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != '"' && c != '\\')
            *o++ = ch;
        else
            o = writeEscape(o, c);
    }
    return o;
}

char* writeJsonEscaped(std::u16string_view s, char* o) {
    // As the escape of the UTF-8 form: ASCII that stands for itself is narrowed sixteen units at
    // a time, runs beyond ASCII go to UTF-8 whole, and only the units between them are looked at.
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Below 0x20 as a signed byte: the control characters, and every unit beyond ASCII,
        // which narrows to a byte of 0x80 or above, or to 0.
        copyPlainUnits(s.data(), n, i, o, [](__m128i, __m128i, __m128i bytes) {
            return _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                             _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
        });
        if (i == n) break;
#endif
        const char16_t c = s[i];
        if (c == '\r' && i + 1 < n && s[i + 1] == '\n') {
            // The line end of every line of a text, written as one piece.
            std::memcpy(o, "\\r\\n", 4);
            o += 4;
            i += 2;
        } else if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            *o++ = static_cast<char>(c);
            ++i;
        } else if (c >= 0x80) {
            copyWideUnits(s.data(), n, i, o);
        } else {
            o = writeEscape(o, c);
            ++i;
        }
    }
    return o;
}

void JsonWriter::string(std::u16string_view s) {
    char* o = m_out.room(escapedRoom(s.size()) + 16);
    *o++ = '"';
    o = writeJsonEscaped(s, o);
    *o++ = '"';
    m_out.keepTo(o);
}

} // namespace quillo
