#include "quillo-dump/json_writer.h"

#include "guide/oem.h"

#include <charconv>

namespace quillo {

namespace {

// Appends the JSON escape of the control character, quote or backslash `c`.
void appendEscape(std::string& out, unsigned c) {
    static const char* hex = "0123456789abcdef";
    switch (c) {
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\t':
        out += "\\t";
        break;
    default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
}

} // namespace

void JsonWriter::separate() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_first.empty()) return;
    if (!m_first.back()) m_out += ',';
    m_first.back() = false;
    indent();
}

void JsonWriter::indent() {
    m_out += '\n';
    m_out.append(2 * m_first.size(), ' ');
}

void JsonWriter::open(char c) {
    separate();
    m_out += c;
    m_first.push_back(true);
}

void JsonWriter::close(char c) {
    const bool empty = m_first.back();
    m_first.pop_back();
    if (!empty) indent();
    m_out += c;
    if (m_first.empty()) m_out += '\n';
    m_buffer.flushWhenFull();
}

void JsonWriter::key(std::string_view k) {
    separate();
    string(k);
    m_out += ": ";
    m_afterKey = true;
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
    m_out.append(digits, end);
}

void JsonWriter::string(std::string_view s) {
    // Runs of characters that stand for themselves are copied whole; only the few that need an
    // escape are looked at one by one.
    const auto plain = [](unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; };
    std::string& out = m_out;
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t end = i;
        while (end < s.size() && plain(static_cast<unsigned char>(s[end])))
            ++end;
        out.append(s.data() + i, end - i);
        if (end == s.size()) break;
        appendEscape(out, static_cast<unsigned char>(s[end]));
        i = end + 1;
    }
    out += '"';
}

void JsonWriter::string(std::u16string_view s) {
    // As string() of the UTF-8 form: runs of ASCII that stands for itself are narrowed whole,
    // runs beyond ASCII go to UTF-8 whole, and only the units between them are looked at.
    const auto plain = [](char16_t c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; };
    std::string& out = m_out;
    out += '"';
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t end = i;
        while (end < n && plain(s[end]))
            ++end;
        if (end > i) {
            const std::size_t used = out.size();
            out.resize(used + (end - i));
            char* o = out.data() + used;
            for (std::size_t k = i; k < end; ++k)
                *o++ = static_cast<char>(s[k]);
            i = end;
            if (i == n) break;
        }
        if (s[i] >= 0x80) {
            while (end < n && s[end] >= 0x80)
                ++end;
            appendUtf8(out, s.substr(i, end - i));
            i = end;
            continue;
        }
        appendEscape(out, s[i]);
        ++i;
    }
    out += '"';
}

} // namespace quillo
