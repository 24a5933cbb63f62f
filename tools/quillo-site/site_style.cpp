/*
 * Builds the style rules that colour a guide's text in the light, dark and classic looks. The
 * light rules are taken ready-made; the other two come from running the same set of text styles
 * through a different colour function. Classes that share a colour are gathered first, so that one
 * rule can serve them together.
 */
#include "quillo-site/site_style.h"

#include "quillo-dump/html_text.h"

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace quillo {

namespace {

std::string cssColour(Rgb c) {
    char s[16];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

// The colour class of `style` as the dump names it: the last name in its span's class list.
std::string colourClassOf(const TextStyle& style, StyleClasses& classes) {
    const std::string& tag = classes.openingTagOf(style); // <span class="...">
    const auto open = tag.find('"');
    const auto close = tag.rfind('"');
    const std::string names = tag.substr(open + 1, close - open - 1);
    // From a class list "a b" this takes "b"; a list of one name is taken whole.
    return names.substr(names.rfind(' ') == std::string::npos ? 0 : names.rfind(' ') + 1);
}

// Rules setting each colour once for every class that shows it, each selector after `scope`.
std::string rulesFor(const std::string& scope,
                     const std::function<ShownColours(const TextStyle&)>& shown) {
    StyleClasses classes;
    std::map<std::string, std::vector<std::string>> byColour, byBackground;
    const auto note = [&](const TextStyle& style) {
        const ShownColours c = shown(style);
        const std::string name = scope + " ." + colourClassOf(style, classes);
        byColour[cssColour(c.foreground)].push_back(name);
        // A style without a background of its own gets no background rule.
        if (c.background) byBackground[cssColour(*c.background)].push_back(name);
    };
    for (const bool reverse : {false, true})
        for (int colour = 0; colour < 256; ++colour)
            note(TextStyle{colour, false, false, reverse});
    // Reversed text with no colour number, which the loops from 0 to 255 don't reach.
    note(TextStyle{-1, false, false, true});
    std::string out;
    appendGroupedRules(out, byColour, "color", 6);
    appendGroupedRules(out, byBackground, "background", 6);
    return out;
}

} // namespace

std::string siteStyleClassRules() {
    std::string out = "/* The guide's colours: light */\n";
    out += kStyleClassRules;
    out += "/* dark, when the system asks for it */\n@media (prefers-color-scheme: dark) {\n";
    // The scope leaves out the classic theme, so a system set to dark doesn't recolour it.
    out += rulesFor(":root:not([data-theme=classic])", [](const TextStyle& style) {
        return shownColours(style, kDarkText, kDarkBackground);
    });
    out += "}\n/* classic: the DOS palette on black */\n";
    out += rulesFor(":root[data-theme=classic]", classicColours);
    return out;
}

} // namespace quillo
