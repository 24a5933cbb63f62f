/*
 * Recognises JSON by recursive descent and keeps no values, just a yes or no. The methods share
 * one read position that moves forward and is never set back, since the first byte of a value
 * decides which method reads it. A false from any of them therefore ends the whole parse.
 * document() finally requires that the position has reached the end of the text.
 */
#include "support/json_check.h"

#include <cctype>
#include <cstring>

namespace quillo::testing {

namespace {

class Parser {
public:
    explicit Parser(std::string_view t) : m_t(t) {}
    bool document() {
        space();
        if (!value(0)) return false;
        space();
        return m_p == m_t.size();
    }

private:
    bool value(int depth) {
        // Bounds the recursion, so deeply nested input is refused instead of exhausting the stack.
        // The outermost value has depth 0, which allows 201 nested arrays.
        if (depth > 200 || m_p >= m_t.size()) return false;
        switch (m_t[m_p]) {
        case '{':
            return object(depth);
        case '[':
            return array(depth);
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }
    bool object(int depth) {
        ++m_p;
        space();
        if (eat('}')) return true;
        do {
            space();
            if (!string()) return false;
            space();
            if (!eat(':')) return false;
            space();
            if (!value(depth + 1)) return false;
            space();
        } while (eat(','));
        // A trailing comma never gets this far: after it the loop demands another key, and
        // string() refuses the brace.
        return eat('}');
    }
    bool array(int depth) {
        ++m_p;
        space();
        if (eat(']')) return true;
        do {
            space();
            if (!value(depth + 1)) return false;
            space();
        } while (eat(','));
        return eat(']');
    }
    bool string() {
        if (!eat('"')) return false;
        while (m_p < m_t.size()) {
            const auto c = static_cast<unsigned char>(m_t[m_p++]);
            if (c == '"') return true;
            // Raw control characters must be escaped in JSON; bytes from 0x80 up pass unchecked.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (m_p >= m_t.size()) return false;
                const char e = m_t[m_p++];
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i)
                        if (m_p >= m_t.size() ||
                            !std::isxdigit(static_cast<unsigned char>(m_t[m_p++])))
                            return false;
                } else if (!std::strchr("\"\\/bfnrt", e)) {
                    return false;
                }
            }
        }
        return false;
    }
    bool number() {
        const std::size_t start = m_p;
        eat('-');
        if (!digits()) return false;
        // Refuses leading zeros, looking at the integer part alone. `01` spans 2 characters and
        // `-01` spans 3, so both fail, while `0.5` and `-0.5` stop at the point with 1 and 2 and
        // pass.
        if (m_t[start] == '-' ? m_t[start + 1] == '0' && m_p - start > 2
                              : m_t[start] == '0' && m_p - start > 1)
            return false;
        if (eat('.') && !digits()) return false;
        if (eat('e') || eat('E')) {
            if (!eat('+')) eat('-');
            if (!digits()) return false;
        }
        return true;
    }
    bool digits() {
        const std::size_t start = m_p;
        while (m_p < m_t.size() && std::isdigit(static_cast<unsigned char>(m_t[m_p])))
            ++m_p;
        return m_p > start;
    }
    bool word(std::string_view w) {
        // Text glued to the word, as in `truex`, is left over and fails in the caller or in
        // document().
        if (m_t.substr(m_p, w.size()) != w) return false;
        m_p += w.size();
        return true;
    }
    bool eat(char c) {
        if (m_p < m_t.size() && m_t[m_p] == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    void space() {
        // strchr also finds the terminator of its own string, so without the last test a NUL byte
        // would count as white space.
        while (m_p < m_t.size() && std::strchr(" \t\r\n", m_t[m_p]) && m_t[m_p] != '\0')
            ++m_p;
    }

    std::string_view m_t;
    std::size_t m_p = 0;
};

} // namespace

bool isJson(std::string_view text) {
    return Parser(text).document();
}

} // namespace quillo::testing
