#include "quillo-dump/html_text.h"

#include "guide/oem.h"
#include "quillo-dump/plain_units.h"

#include <cstdio>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

namespace {

constexpr Rgb kPageText{0, 0, 0};
constexpr Rgb kPageBackground{255, 255, 255};

std::string cssColour(Rgb c) {
    char s[16];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

// Calls `shown(run, styled)` for each run of `runs` that appendStyledHtml() writes as a span, with
// the part of `text` it covers, and returns where the last one ends: runs are taken in order while
// each starts inside the text and after the one before.
template <class Shown>
std::size_t forEachShownRun(std::u16string_view text, const StyleRuns& runs, Shown shown) {
    std::size_t at = 0;
    for (const StyleRun& run : runs) {
        if (run.start < at || run.start >= text.size()) break; // runs keep to their text
        const std::u16string_view styled = text.substr(run.start, run.length);
        shown(run, styled);
        at = run.start + styled.size();
    }
    return at;
}

// Writes htmlEscaped(text) at `o`, which must have room for six bytes a unit ("&quot;") and
// eight more; returns the end of what was written. Printable ASCII that stands for itself is
// narrowed sixteen units at a time, runs beyond ASCII go to UTF-8 whole; only the few units between
// them are looked at one by one.
char* writeHtmlEscaped(std::u16string_view text, char* o) {
    const auto plain = [](char16_t c) {
        return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    };
    const auto put = [](char* at, const char* s) {
        while (*s)
            *at++ = *s++;
        return at;
    };
    constexpr const char* kReplacement = "\xEF\xBF\xBD";
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Below 0x20 as a signed byte: the control characters, and every unit beyond ASCII,
        // which narrows to a byte of 0x80 or above, or to 0. With the lowest bit set, & is ',
        // and with the second, < is >.
        copyPlainUnits(text.data(), n, i, o, [](__m128i, __m128i, __m128i bytes) {
            const auto is = [](__m128i b, char c) { return _mm_cmpeq_epi8(b, _mm_set1_epi8(c)); };
            return _mm_or_si128(
                _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)), is(bytes, 0x7F)),
                _mm_or_si128(_mm_or_si128(is(_mm_or_si128(bytes, _mm_set1_epi8(1)), '\''),
                                          is(_mm_or_si128(bytes, _mm_set1_epi8(2)), '>')),
                             is(bytes, '"')));
        });
        if (i == n) break;
#endif
        const char16_t c = text[i];
        if (plain(c)) {
            *o++ = static_cast<char>(c);
            ++i;
            continue;
        }
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            // The line end of every line of a text, taken in one step.
            *o++ = '\n';
            i += 2;
            continue;
        }
        if (c >= 0x80) {
            copyWideUnits(text.data(), n, i, o);
            continue;
        }
        switch (c) {
        case '&':
            o = put(o, "&amp;");
            break;
        case '<':
            o = put(o, "&lt;");
            break;
        case '>':
            o = put(o, "&gt;");
            break;
        case '"':
            o = put(o, "&quot;");
            break;
        case '\'':
            o = put(o, "&#39;");
            break;
        case '\n':
        case '\t':
            *o++ = static_cast<char>(c);
            break;
        case '\r':
            if (i + 1 < n && text[i + 1] == '\n') break;
            o = put(o, kReplacement);
            break;
        default: // the other control characters and DEL
            o = put(o, kReplacement);
        }
        ++i;
    }
    return o;
}

// The most bytes writeHtmlEscaped() writes for `n` units.
std::size_t htmlEscapedRoom(std::size_t n) {
    return 6 * n + 8;
}

// The names of the classes of `style`, space separated.
std::string namesOf(const TextStyle& style) {
    std::string names;
    if (style.bold) names = "b";
    if (style.underline) names += names.empty() ? "u" : " u";
    if (style.colour >= 0 || style.reverse) {
        static const char* const hex = "0123456789abcdef";
        std::string name = "r";
        if (style.colour >= 0) {
            const auto a = static_cast<unsigned>(style.colour) & 0xFF;
            name = {'c', hex[a >> 4], hex[a & 15]};
            if (style.reverse) name += "-r";
        }
        if (!names.empty()) names += ' ';
        names += name;
    }
    return names;
}

} // namespace

std::string htmlEscaped(std::u16string_view text) {
    std::string out(htmlEscapedRoom(text.size()), '\0');
    out.resize(static_cast<std::size_t>(writeHtmlEscaped(text, out.data()) - out.data()));
    return out;
}

void appendHtmlEscaped(OutputBuffer& out, std::u16string_view text) {
    out.keepTo(writeHtmlEscaped(text, out.room(htmlEscapedRoom(text.size()))));
}

const std::string& StyleClasses::openingTagOf(const TextStyle& style) {
    // Every style has its own slot: its tag is made once.
    const auto tag = [&style] { return "<span class=\"" + namesOf(style) + "\">"; };
    if (style.colour < -1 || style.colour > 255) {
        m_unusual = tag();
        return m_unusual;
    }
    const std::size_t slot = static_cast<std::size_t>(style.colour + 1) * 8 + (style.bold ? 1 : 0) +
                             (style.underline ? 2 : 0) + (style.reverse ? 4 : 0);
    if (!m_tags[slot]) m_tags[slot] = tag();
    return *m_tags[slot];
}

std::string makeStyleClassRules() {
    // The colour classes by what they show: every attribute, then every attribute reversed, then
    // reverse alone. A colour names its classes in the order met.
    std::map<std::string, std::vector<std::string>> byColour, byBackground;
    const auto note = [&](const TextStyle& style) {
        const ShownColours shown = shownColours(style, kPageText, kPageBackground);
        const std::string name = '.' + namesOf(style);
        byColour[cssColour(shown.foreground)].push_back(name);
        if (shown.background) byBackground[cssColour(*shown.background)].push_back(name);
    };
    for (const bool reverse : {false, true})
        for (int colour = 0; colour < 256; ++colour)
            note(TextStyle{colour, false, false, reverse});
    note(TextStyle{-1, false, false, true});

    std::string out = ".b { font-weight: bold }\n.u { text-decoration: underline }\n";
    // A dozen selectors a line.
    appendGroupedRules(out, byColour, "color", 12);
    appendGroupedRules(out, byBackground, "background", 12);
    return out;
}

void appendGroupedRules(std::string& out,
                        const std::map<std::string, std::vector<std::string>>& groups,
                        const char* property, std::size_t perLine) {
    for (const auto& [value, names] : groups) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) out += i % perLine == 0 ? ",\n" : ", ";
            out += names[i];
        }
        out += " { ";
        out += property;
        out += ": ";
        out += value;
        out += " }\n";
    }
}

void appendStyledHtml(OutputBuffer& out, std::u16string_view text, const StyleRuns& runs,
                      StyleClasses& classes) {
    std::size_t at = 0;
    at = forEachShownRun(text, runs, [&](const StyleRun& run, std::u16string_view styled) {
        appendHtmlEscaped(out, text.substr(at, run.start - at));
        out += classes.openingTagOf(run.style);
        appendHtmlEscaped(out, styled);
        out += "</span>";
        at = run.start + styled.size();
    });
    if (at < text.size()) appendHtmlEscaped(out, text.substr(at));
}

} // namespace quillo
