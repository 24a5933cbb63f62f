#include "quillo-dump/html_text.h"

#include "guide/oem.h"
#include "quillo-dump/output_buffer.h"
#include "quillo-dump/plain_units.h"

#include <cstdio>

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

// Calls `shown(run, styled)` for each run of `runs` that styledHtml() writes as a span, with the
// part of `text` it covers, and returns where the last one ends: runs are taken in order while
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

} // namespace

std::string htmlEscaped(std::u16string_view text) {
    std::string out;
    appendHtmlEscaped(out, text);
    return out;
}

void appendHtmlEscaped(std::string& out, std::u16string_view text) {
    // Printable ASCII that stands for itself is narrowed eight units at a time, runs beyond
    // ASCII go to UTF-8 whole; only the few units between them are looked at one by one. Six
    // bytes at most for a unit ("&quot;"), written through a pointer into room kept for the
    // thread and then appended.
    const auto plain = [](char16_t c) {
        return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    };
    const auto put = [](char* o, const char* s) {
        while (*s)
            *o++ = *s++;
        return o;
    };
    constexpr const char* kReplacement = "\xEF\xBF\xBD";
    static thread_local WriteRoom room;
    const std::size_t n = text.size();
    char* const start = room.atLeast(6 * n);
    char* o = start;
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        copyPlainUnits(text.data(), n, i, o, [](__m128i v) {
            const auto is = [&v](char c) { return _mm_cmpeq_epi16(v, _mm_set1_epi16(c)); };
            return _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(v, _mm_set1_epi16(0x20)),
                                                          _mm_cmpgt_epi16(v, _mm_set1_epi16(0x7E))),
                                             _mm_or_si128(is('&'), is('<'))),
                                _mm_or_si128(_mm_or_si128(is('>'), is('"')), is('\'')));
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
            std::size_t end = i + 1;
            while (end < n && text[end] >= 0x80)
                ++end;
            o = writeUtf8(text.substr(i, end - i), o);
            i = end;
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
    appendBytes(out, start, o);
}

const std::string& StyleClasses::classesOf(const TextStyle& style) {
    // Every style has its own slot: its names are made once, its rules noted then.
    if (style.colour < -1 || style.colour > 255) {
        m_unusual = noteClasses(style);
        return m_unusual;
    }
    const std::size_t slot = static_cast<std::size_t>(style.colour + 1) * 8 + (style.bold ? 1 : 0) +
                             (style.underline ? 2 : 0) + (style.reverse ? 4 : 0);
    if (!m_names[slot]) m_names[slot] = noteClasses(style);
    return *m_names[slot];
}

std::string StyleClasses::noteClasses(const TextStyle& style) {
    std::string names;
    const auto add = [&](const std::string& name, std::string rule) {
        if (!names.empty()) names += ' ';
        names += name;
        m_rules.emplace(name, std::move(rule));
    };
    if (style.bold) add("b", "font-weight: bold");
    if (style.underline) add("u", "text-decoration: underline");
    if (style.colour >= 0 || style.reverse) {
        static const char* const hex = "0123456789abcdef";
        std::string name = "r";
        if (style.colour >= 0) {
            const auto a = static_cast<unsigned>(style.colour) & 0xFF;
            name = {'c', hex[a >> 4], hex[a & 15]};
            if (style.reverse) name += "-r";
        }
        const ShownColours shown = shownColours(style, kPageText, kPageBackground);
        std::string rule = "color: " + cssColour(shown.foreground);
        if (shown.background) rule += "; background: " + cssColour(*shown.background);
        add(name, rule);
    }
    return names;
}

std::string StyleClasses::css() const {
    std::string out;
    for (const auto& [name, rule] : m_rules)
        out += "." + name + " { " + rule + " }\n";
    return out;
}

std::string styledHtml(std::u16string_view text, const StyleRuns& runs, StyleClasses& classes) {
    std::string out;
    appendStyledHtml(out, text, runs, classes);
    return out;
}

void appendStyledHtml(std::string& out, std::u16string_view text, const StyleRuns& runs,
                      StyleClasses& classes) {
    std::size_t at = 0;
    at = forEachShownRun(text, runs, [&](const StyleRun& run, std::u16string_view styled) {
        appendHtmlEscaped(out, text.substr(at, run.start - at));
        out += "<span class=\"";
        out += classes.classesOf(run.style);
        out += "\">";
        appendHtmlEscaped(out, styled);
        out += "</span>";
        at = run.start + styled.size();
    });
    if (at < text.size()) appendHtmlEscaped(out, text.substr(at));
}

void noteStyleClasses(std::u16string_view text, const StyleRuns& runs, StyleClasses& classes) {
    forEachShownRun(text, runs, [&](const StyleRun& run, std::u16string_view) {
        classes.classesOf(run.style);
    });
}

} // namespace quillo
