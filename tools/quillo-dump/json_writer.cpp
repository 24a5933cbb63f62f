#include "quillo-dump/json_writer.h"

namespace quillo {

void JsonWriter::separate() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_first.empty()) return;
    if (!m_first.back()) m_out << ',';
    m_first.back() = false;
    indent();
}

void JsonWriter::indent() {
    m_out << '\n';
    for (std::size_t i = 0; i < m_first.size(); ++i)
        m_out << "  ";
}

void JsonWriter::open(char c) {
    separate();
    m_out << c;
    m_first.push_back(true);
}

void JsonWriter::close(char c) {
    const bool empty = m_first.back();
    m_first.pop_back();
    if (!empty) indent();
    m_out << c;
    if (m_first.empty()) m_out << '\n';
}

void JsonWriter::key(std::string_view k) {
    separate();
    string(k);
    m_out << ": ";
    m_afterKey = true;
}

void JsonWriter::value(std::string_view utf8) {
    separate();
    string(utf8);
}

void JsonWriter::value(std::int64_t n) {
    separate();
    m_out << n;
}

void JsonWriter::string(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    // Runs of characters that stand for themselves are copied whole; only the few that need an
    // escape are looked at one by one. The string goes to the stream in one write.
    const auto plain = [](unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; };
    std::string& out = m_escaped;
    out.clear();
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t end = i;
        while (end < s.size() && plain(static_cast<unsigned char>(s[end])))
            ++end;
        out.append(s.data() + i, end - i);
        if (end == s.size()) break;
        const auto c = static_cast<unsigned char>(s[end]);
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
        i = end + 1;
    }
    out += '"';
    m_out.write(out.data(), static_cast<std::streamsize>(out.size()));
}

} // namespace quillo
