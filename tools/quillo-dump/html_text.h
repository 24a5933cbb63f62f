// Guide text as HTML: escaping, and the style runs of a text as spans with CSS classes.
#pragma once

#include "guide/dos_colours.h"
#include "guide/text_style.h"

#include <map>
#include <string>
#include <string_view>

namespace quillo {

/// `text` as UTF-8 HTML text or attribute value: & < > " ' escaped, CR LF as LF, other control
/// characters (which a guide should not hold) as U+FFFD.
std::string htmlEscaped(std::u16string_view text);

/// The CSS classes that styled text uses, each with what it sets. The colours are those
/// shownColours() gives for a page of black text on white.
class StyleClasses final {
public:
    /// The class names for `style` ("b", "u", "c1e", "c1e-r", "r"), space separated, and noted
    /// for css().
    std::string classesOf(const TextStyle& style);
    /// The rules of every class handed out so far, one per line.
    std::string css() const;

private:
    std::map<std::string, std::string> m_rules;
};

/// `text` escaped, with each run of `runs` (offsets of `text`) as a span of its classes.
std::string styledHtml(std::u16string_view text, const StyleRuns& runs, StyleClasses& classes);

/// Notes in `classes` what styledHtml() would note for `text` and `runs`, writing nothing.
void noteStyleClasses(std::u16string_view text, const StyleRuns& runs, StyleClasses& classes);

} // namespace quillo
