// What every page of a site has around its content: the head with the style sheet and the
// scripts, the bar with the site's name, the search field and the look button.
#pragma once

#include "base/texts.h"
#include "quillo-dump/output_buffer.h"

#include <string>
#include <string_view>

namespace quillo {

/// The texts and names every page of one site shares.
struct SiteFrame {
    Texts texts;
    std::string siteTitle; ///< HTML, escaped
};

/// Appends the start of a page up to the opening of its <main>: `root` is the way from the
/// page to the site's folder ("" or "../"), `title` the page's title (HTML, escaped).
void appendPageStart(OutputBuffer& out, const SiteFrame& frame, std::string_view root,
                     std::string_view title);

/// Appends the end of a page from the closing of its <main> on.
void appendPageEnd(OutputBuffer& out);

/// UTF-8 `utf8` as HTML text or attribute value: & < > " ' escaped.
std::string htmlEscapedUtf8(std::string_view utf8);

/// `text` with "%1" replaced by `value`.
std::string withValue(std::string text, std::string_view value);

} // namespace quillo
