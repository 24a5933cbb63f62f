/*
 * Writes the HTML that stands before and after the content of a page, and has two string helpers
 * for it. appendPageStart leaves the main element open and appendPageEnd closes it, so a page
 * calls each once, in that order, with its content between. Titles arrive escaped and are written
 * as they are, while texts of the interface are escaped here.
 */
#include "quillo-site/page_frame.h"

#include "base/language.h"
#include "quillo-dump/html_text.h"

namespace quillo {

namespace {

// A text of the interface as an attribute value.
std::string attribute(const SiteFrame& frame, Text text) {
    // Serves element texts as well, since the same escapes hold in both places.
    return htmlEscapedUtf8(frame.texts.get(text));
}

} // namespace

// Works byte by byte: the bytes of a longer UTF-8 character are all 0x80 or above, match no case
// and pass unchanged. Text must go through once only, or its '&' signs are escaped again.
std::string htmlEscapedUtf8(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Replaces the first "%1" only: "%1 entries" with "12" gives "12 entries". A text without the mark
// comes back unchanged.
std::string withValue(std::string text, std::string_view value) {
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

void appendPageStart(OutputBuffer& out, const SiteFrame& frame, std::string_view root,
                     std::string_view title) {
    out += "<!DOCTYPE html>\n<html lang=\"";
    out += isoName(frame.texts.language());
    // The policy lets the page load from its own origin only and bars inline scripts and styles,
    // so new ones have to go into files of the site.
    out += "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'\">\n"
           "<title>";
    out += title;
    out += "</title>\n<link rel=\"stylesheet\" href=\"";
    // With "../" this becomes "../assets/site.css". Relative ways let the site lie in any folder
    // of a server.
    out += root;
    out += "assets/site.css\">\n<script src=\"";
    out += root;
    out += "assets/site.js\"></script>\n<script src=\"";
    out += root;
    // With defer, search.js runs after the page is parsed. site.js has none and runs before the
    // body exists, so it cannot look up elements at once.
    out += "assets/search.js\" defer></script>\n</head>\n<body>\n<header class=\"bar\">\n"
           "<a class=\"home\" href=\"";
    out += root;
    out += "index.html\">";
    out += frame.siteTitle;
    out += "</a>\n<form class=\"find\" role=\"search\" id=\"find\" data-none=\"";
    out += attribute(frame, Text::SiteNoResults);
    out += "\" data-more=\"";
    out += attribute(frame, Text::SiteMore);
    out += "\" data-texts=\"";
    out += attribute(frame, Text::SiteInTexts);
    out += "\">\n<label for=\"q\" class=\"hidden-label\">";
    out += attribute(frame, Text::SiteSearchAll);
    out += "</label>\n<input id=\"q\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\" "
           "placeholder=\"";
    out += attribute(frame, Text::SiteSearchAll);
    out += "\" aria-controls=\"results\">\n<button type=\"submit\">";
    out += attribute(frame, Text::Search);
    out += "</button>\n</form>\n"
           "<button type=\"button\" id=\"theme\" aria-pressed=\"false\">";
    out += attribute(frame, Text::ClassicColours);
    out += "</button>\n</header>\n<section id=\"results\" aria-live=\"polite\" aria-label=\"";
    out += attribute(frame, Text::Search);
    out += "\" hidden></section>\n<main id=\"main\">\n";
}

void appendPageEnd(OutputBuffer& out) {
    out += "</main>\n</body>\n</html>\n";
}

} // namespace quillo
