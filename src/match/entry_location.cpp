/*
 * Builds the line that tells where an entry belongs, from the guide's title and its menus.
 * entryLocation checks the menu number, then joins the trimmed title, menu and item with the
 * separator. Menu texts pass through menuLabel before trimming, while the guide's title keeps its
 * '&'.
 */
#include "match/entry_location.h"

namespace quillo {

namespace {

// The characters Qt's trimming takes as white space, so that the viewer's form and this one agree.
bool isSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::u16string trimmed(std::u16string_view s) {
    // Copies the characters, since trimmedText returns a view and shown() passes in a temporary
    // string.
    return std::u16string(trimmedText(s));
}

// A menu text as the location shows it: its label, trimmed.
std::u16string shown(const std::u16string& text) {
    // The marks go first, so that a blank behind one is trimmed too: "& File" becomes " File",
    // then "File".
    return trimmed(menuLabel(text));
}

constexpr std::u16string_view kSeparator = u" \u00bb ";

} // namespace

std::u16string entryLocation(std::u16string_view guideTitle, const std::vector<NgMenu>& menus,
                             int menuNumber, int itemNumber) {
    // Testing for less than 1 first keeps a negative number from turning into a huge index in the
    // cast.
    if (menuNumber < 1 || static_cast<std::size_t>(menuNumber) > menus.size()) return {};
    const NgMenu& menu = menus[static_cast<std::size_t>(menuNumber - 1)];
    std::u16string location = trimmed(guideTitle);
    location += kSeparator;
    location += shown(menu.title);
    if (itemNumber >= 1 && static_cast<std::size_t>(itemNumber) <= menu.items.size()) {
        location += kSeparator;
        location += shown(menu.items[static_cast<std::size_t>(itemNumber - 1)]);
    }
    return location;
}

std::u16string menuLabel(std::u16string_view text) {
    std::u16string label;
    label.reserve(text.size());
    for (const char16_t c : text)
        if (c != u'&') label += c;
    return label;
}

std::u16string guideLocation(std::u16string_view guideTitle) {
    return trimmed(guideTitle);
}

std::u16string_view trimmedText(std::u16string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    // In a text of white space alone `b` reaches `e`, and the result is empty.
    while (b < e && isSpace(text[b]))
        ++b;
    while (e > b && isSpace(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

} // namespace quillo
