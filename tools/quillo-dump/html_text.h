// Guide text as HTML: escaping, and the style runs of a text as spans with CSS classes.
#pragma once

#include "guide/dos_colours.h"
#include "guide/text_style.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// `text` as UTF-8 HTML text or attribute value: & < > " ' escaped, CR LF as LF, other control
/// characters (which a guide should not hold) as U+FFFD.
std::string htmlEscaped(std::u16string_view text);

/// Appends htmlEscaped(text) to `out`.
void appendHtmlEscaped(std::string& out, std::u16string_view text);

/// The CSS classes that styled text uses, each with what it sets. The colours are those
/// shownColours() gives for a page of black text on white.
class StyleClasses final {
public:
    /// The class names for `style` ("b", "u", "c1e", "c1e-r", "r"), space separated, and noted
    /// for css(). The names of a style are made once; the reference lasts as long as the object.
    const std::string& classesOf(const TextStyle& style);
    /// The rules of every class handed out so far, one per line.
    std::string css() const;

private:
    // Makes the names of `style` and notes their rules.
    std::string noteClasses(const TextStyle& style);

    std::map<std::string, std::string> m_rules;
    // The names of each style met, by its slot: the colour (none, 0 to 255) and the three flags.
    std::vector<std::optional<std::string>> m_names =
        std::vector<std::optional<std::string>>(257 * 8);
    std::string m_unusual; // the names of a style whose colour lies outside 0 to 255
};

/// `text` escaped, with each run of `runs` (offsets of `text`) as a span of its classes.
std::string styledHtml(std::u16string_view text, const StyleRuns& runs, StyleClasses& classes);

/// Appends styledHtml(text, runs, classes) to `out`.
void appendStyledHtml(std::string& out, std::u16string_view text, const StyleRuns& runs,
                      StyleClasses& classes);

/// Notes in `classes` what styledHtml() would note for `text` and `runs`, writing nothing.
void noteStyleClasses(std::u16string_view text, const StyleRuns& runs, StyleClasses& classes);

} // namespace quillo
