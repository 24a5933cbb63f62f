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
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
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
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    m_out << out;
}

} // namespace quillo
