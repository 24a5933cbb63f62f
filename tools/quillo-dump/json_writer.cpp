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
    // Runs of characters that stand for themselves go out whole; only the few that need an
    // escape are looked at one by one.
    const auto plain = [](unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; };
    m_out << '"';
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t end = i;
        while (end < s.size() && plain(static_cast<unsigned char>(s[end])))
            ++end;
        m_out.write(s.data() + i, static_cast<std::streamsize>(end - i));
        if (end == s.size()) break;
        const auto c = static_cast<unsigned char>(s[end]);
        switch (c) {
        case '"':
            m_out << "\\\"";
            break;
        case '\\':
            m_out << "\\\\";
            break;
        case '\n':
            m_out << "\\n";
            break;
        case '\r':
            m_out << "\\r";
            break;
        case '\t':
            m_out << "\\t";
            break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            m_out.write(escaped, sizeof escaped);
        }
        }
        i = end + 1;
    }
    m_out << '"';
}

} // namespace quillo
