/*
 * Turns UTF-16 text into the bytes of a DOS code page by searching that page's table backwards,
 * and builds a one-text guide from lines stored that way.
 */
#include "support/code_page_text.h"

#include "guide-writer/guide_writer.h"
#include "guide/oem.h"

namespace quillo::testing {

std::string inCodePage(std::u16string_view text, int codePage) {
    const CodePageTable* table = codePageTable(codePage);
    std::string out;
    for (const char16_t c : text) {
        char byte = '?';
        if (c < 0x80) byte = static_cast<char>(c);
        // ASCII is settled above, so the search covers the upper half alone and ends at the first
        // match. A null table skips it, which leaves '?'.
        for (unsigned b = 0x80; table && byte == '?' && c != u'?' && b < 0x100; ++b)
            if ((*table)[b] == c) byte = static_cast<char>(b);
        out.push_back(byte);
    }
    return out;
}

std::vector<std::uint8_t> guideInCodePage(int codePage, const std::string& title,
                                          const std::vector<std::u16string>& lines) {
    std::vector<std::string> stored;
    for (const auto& line : lines)
        stored.push_back(inCodePage(line, codePage));
    GuideWriter w;
    w.title = title;
    w.addMenu({"Menu", {{"Text", Target::to(w.addLong(stored))}}, {}, {}});
    return w.build();
}

} // namespace quillo::testing
