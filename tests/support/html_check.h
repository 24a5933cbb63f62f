// A strict check of the HTML pages the dump writes: well-formed markup, escaped text, and the ids
// and links it holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillo::testing {

struct HtmlReport {
    std::string error;              // empty when the page passed; otherwise what failed and where
    std::vector<std::string> ids;   // every id attribute, in page order
    std::vector<std::string> hrefs; // every href attribute, in page order
    bool ok() const { return error.empty(); }
};

/// Checks `page` as an HTML5 document written the strict way: valid UTF-8, <!DOCTYPE html>
/// first, one <html> root, every element closed in order (but the void ones), no link inside a
/// link, attribute values in double quotes, and in text and values no raw `<` or `>`, no `"` in
/// a value and no `&` but as a character reference. <style> content is taken as raw text.
HtmlReport checkHtml(std::string_view page);

} // namespace quillo::testing
