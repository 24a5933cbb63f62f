#include "quillo-dump/html_text.h"

#include "guide/oem.h"

#include <cstdio>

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
    const std::string utf8 = toUtf8(text);
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\n':
        case '\t':
            out += c;
            break;
        case '\r':
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') break;
            out += "\xEF\xBF\xBD";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                out += "\xEF\xBF\xBD";
            else
                out += c;
        }
    }
    return out;
}

std::string StyleClasses::classesOf(const TextStyle& style) {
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
    std::size_t at = 0;
    at = forEachShownRun(text, runs, [&](const StyleRun& run, std::u16string_view styled) {
        out += htmlEscaped(text.substr(at, run.start - at));
        out += "<span class=\"" + classes.classesOf(run.style) + "\">" + htmlEscaped(styled) +
               "</span>";
        at = run.start + styled.size();
    });
    if (at < text.size()) out += htmlEscaped(text.substr(at));
    return out;
}

void noteStyleClasses(std::u16string_view text, const StyleRuns& runs, StyleClasses& classes) {
    forEachShownRun(text, runs, [&](const StyleRun& run, std::u16string_view) {
        classes.classesOf(run.style);
    });
}

} // namespace quillo
