/*
 * Walks an HTML page from left to right and stops at the first breach of its strict rules,
 * collecting id and href values on the way. After a separate pass over the encoding, the methods
 * share one read position: run() calls step() until the end, and step() hands a tag or a reference
 * to the method that consumes it. Start tags push their element on a stack and end tags must match
 * its top, so nesting is checked without building a tree.
 */
#include "support/html_check.h"

#include <algorithm>
#include <array>

namespace quillo::testing {

namespace {

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Lead bytes and their continuation bytes; overlong forms of three and four bytes pass.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        // ASCII leaves `n` at 0. A stray continuation byte (0x80 to 0xBF), 0xC0, 0xC1 and anything
        // above 0xF4 fall through to the last branch and are refused as lead bytes.
        if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3;
        else if (c >= 0x80)
            return false;
        // `i` is below the size, so the subtraction cannot wrap. A page ending in E2 82 has n = 2
        // with one byte left and is refused before the loop reads past the end.
        if (n > s.size() - i - 1) return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

class Checker {
public:
    explicit Checker(std::string_view page) : m_s(page) {}

    HtmlReport run() {
        if (!validUtf8(m_s)) return fail("not valid UTF-8");
        constexpr std::string_view doctype = "<!DOCTYPE html>";
        if (m_s.substr(0, doctype.size()) != doctype) return fail("no <!DOCTYPE html> first");
        m_p = doctype.size();
        // A failing check may leave the position where it is, so the test for an error is also
        // what ends this loop.
        while (m_p < m_s.size() && m_report.error.empty())
            step();
        if (m_report.error.empty() && !m_open.empty()) fail("<" + m_open.back() + "> never closed");
        // A second root was already reported by tag(), so this catches a page with none.
        if (m_report.error.empty() && m_roots != 1) fail("not exactly one <html> root");
        return m_report;
    }

private:
    // Keeps the first error; later calls change nothing. The offset is the read position at the
    // time of the call, which can lie past the start of the faulty markup.
    HtmlReport fail(const std::string& what) {
        if (m_report.error.empty()) m_report.error = what + " at byte " + std::to_string(m_p);
        return m_report;
    }

    void step() {
        const char c = m_s[m_p];
        if (c == '<') {
            tag();
        } else if (c == '&') {
            reference();
        } else if (c == '>') {
            fail("raw >");
        } else {
            // Between the doctype, the root and the end of the page, newlines and spaces are the
            // only text let through; a tab fails.
            if (m_open.empty() && c != '\n' && c != ' ') fail("text outside <html>");
            ++m_p;
        }
    }

    // &amp; &lt; &gt; &quot; &#39; and any other numeric reference.
    void reference() {
        const std::size_t end = m_s.find(';', m_p);
        // The semicolon may stand at most 10 bytes after the ampersand, which leaves room for a
        // name of 9 characters.
        if (end == std::string_view::npos || end - m_p > 10) {
            fail("bare &");
            return;
        }
        const std::string_view name = m_s.substr(m_p + 1, end - m_p - 1);
        static constexpr std::array<std::string_view, 5> named = {"amp", "lt", "gt", "quot",
                                                                  "apos"};
        // For `&#39;` the name is `#39`. The size test refuses `&#;`, and hexadecimal forms such
        // as `&#x27;` fail because x is no digit.
        const bool numeric =
            name.size() > 1 && name[0] == '#' && std::all_of(name.begin() + 1, name.end(), isDigit);
        if (!numeric && std::find(named.begin(), named.end(), name) == named.end()) {
            fail("unknown reference &" + std::string(name) + ";");
            return;
        }
        m_p = end + 1;
    }

    // Reads a tag or attribute name and may return an empty string. Upper case ends the name, so
    // `<DIV>` yields an empty one and is refused by tag().
    std::string name() {
        const std::size_t from = m_p;
        while (m_p < m_s.size() && (isLower(m_s[m_p]) || isDigit(m_s[m_p]) || m_s[m_p] == '-'))
            ++m_p;
        return std::string(m_s.substr(from, m_p - from));
    }

    void tag() {
        ++m_p;
        const bool closing = m_p < m_s.size() && m_s[m_p] == '/';
        if (closing) ++m_p;
        const std::string element = name();
        if (element.empty() || !isLower(element[0])) {
            fail("raw < or bad tag name");
            return;
        }
        if (closing) {
            if (m_p >= m_s.size() || m_s[m_p] != '>') {
                fail("bad end tag </" + element);
                return;
            }
            ++m_p;
            // Void elements are never pushed, so an end tag such as `</br>` fails here as well.
            if (m_open.empty() || m_open.back() != element) {
                fail("</" + element + "> closes " +
                     (m_open.empty() ? "nothing" : "<" + m_open.back() + ">"));
                return;
            }
            m_open.pop_back();
            return;
        }
        // Each attribute needs exactly one space before it. `<br/>` fails at the slash, while `<br
        // />` and `<p >` fail in attribute(), which finds no name after the space.
        while (m_report.error.empty()) {
            if (m_p >= m_s.size()) {
                fail("unfinished tag <" + element);
                return;
            }
            if (m_s[m_p] == '>') break;
            if (m_s[m_p] != ' ') {
                fail("no space before an attribute of <" + element);
                return;
            }
            ++m_p;
            attribute(element);
        }
        if (!m_report.error.empty()) return;
        ++m_p;
        if (element == "html" && ++m_roots > 1) fail("second <html>");
        // Comes before the return for void elements, so that a `<br>` outside the root is caught
        // too.
        if (element != "html" && m_open.empty()) fail("<" + element + "> outside <html>");
        static constexpr std::array<std::string_view, 6> voids = {"meta", "br",   "hr",
                                                                  "img",  "link", "input"};
        if (std::find(voids.begin(), voids.end(), element) != voids.end()) return;
        // Searches the whole stack, not just its top, so a link nested deeper, as in `<a><b><a>`,
        // is found.
        if (element == "a" && std::find(m_open.begin(), m_open.end(), "a") != m_open.end()) {
            fail("link inside a link");
            return;
        }
        m_open.push_back(element);
        if (element == "style") {
            // Jumps over the style text, so step() never sees its `>` or `&`. The position stops
            // at the end tag, which the next step reads to pop the element pushed above.
            const std::size_t end = m_s.find("</style>", m_p);
            if (end == std::string_view::npos ||
                m_s.substr(m_p, end - m_p).find('<') != std::string_view::npos) {
                fail("bad <style>");
                return;
            }
            m_p = end;
        }
    }

    void attribute(const std::string& element) {
        const std::string key = name();
        if (key.empty()) {
            fail("bad attribute in <" + element + ">");
            return;
        }
        if (m_p >= m_s.size() || m_s[m_p] != '=') return; // a boolean attribute
        if (++m_p >= m_s.size() || m_s[m_p] != '"') {
            fail("attribute value without double quotes");
            return;
        }
        const std::size_t from = ++m_p;
        // Neither a raw bracket nor a bad reference moves the position, so without the error test
        // this loop would not end.
        while (m_p < m_s.size() && m_s[m_p] != '"' && m_report.error.empty()) {
            if (m_s[m_p] == '<' || m_s[m_p] == '>')
                fail("raw < or > in an attribute value");
            else if (m_s[m_p] == '&')
                reference();
            else
                ++m_p;
        }
        if (!m_report.error.empty()) return;
        if (m_p >= m_s.size()) {
            fail("unfinished attribute value");
            return;
        }
        // The value is kept as written: references stay undecoded, so an href holding `&amp;` is
        // reported with those five characters.
        const std::string value(m_s.substr(from, m_p - from));
        ++m_p;
        if (key == "id") m_report.ids.push_back(value);
        if (key == "href") m_report.hrefs.push_back(value);
    }

    std::string_view m_s;
    std::size_t m_p = 0;
    // Open elements, outermost first.
    std::vector<std::string> m_open;
    int m_roots = 0;
    HtmlReport m_report;
};

} // namespace

HtmlReport checkHtml(std::string_view page) {
    return Checker(page).run();
}

} // namespace quillo::testing
