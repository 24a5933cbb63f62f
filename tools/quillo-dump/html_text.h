// Guide text as HTML: escaping, and the style runs of a text as spans with CSS classes.
#pragma once

#include "guide/dos_colours.h"
#include "guide/text_style.h"
#include "quillo-dump/output_buffer.h"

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
void appendHtmlEscaped(OutputBuffer& out, std::u16string_view text);

/// The CSS class names of styled text: "b" bold, "u" underline, "cXX" the colour of attribute XX
/// (two hex digits), "cXX-r" that colour reversed, "r" reverse alone.
class StyleClasses final {
public:
    /// The tag that opens a span of `style`, its class names ("b", "u", "c1e", "c1e-r", "r")
    /// space separated: `<span class="b c1e">`. The tag of a style is made once; the reference
    /// lasts as long as the object.
    const std::string& openingTagOf(const TextStyle& style);

private:
    // The tag of each style met, by its slot: the colour (none, 0 to 255) and the three flags.
    std::vector<std::optional<std::string>> m_tags =
        std::vector<std::optional<std::string>>(257 * 8);
    std::string m_unusual; // the tag of a style whose colour lies outside 0 to 255
};

/// The CSS rules of every class StyleClasses can hand out, whichever a page uses, so that the
/// page's head needs nothing from its sections: each colour is set once for all the classes
/// that show it. The colours are those shownColours() gives for a page of black text on white.
std::string makeStyleClassRules();

/// Appends one CSS rule a value of `groups` (value -> the selectors that take it), giving
/// `property` that value; `perLine` selectors a line.
void appendGroupedRules(std::string& out,
                        const std::map<std::string, std::vector<std::string>>& groups,
                        const char* property, std::size_t perLine);

/// The rules makeStyleClassRules() makes, as stored (style_class_rules.cpp): what every page
/// holds.
extern const std::string_view kStyleClassRules;

/// Appends `text` escaped, with each run of `runs` (offsets of `text`) as a span of its classes.
void appendStyledHtml(OutputBuffer& out, std::u16string_view text, const StyleRuns& runs,
                      StyleClasses& classes);

} // namespace quillo
