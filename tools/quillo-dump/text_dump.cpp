// A guide as plain text: the title and credits, then every entry after a separator line.
#include "quillo-dump/guide_dump.h"

#include <string>

namespace quillo {

namespace {

// A long entry's text with its CR LF line ends as LF.
std::string lines(std::u16string_view text) {
    std::string out = toUtf8(text);
    std::string::size_type w = 0;
    for (std::string::size_type r = 0; r < out.size(); ++r) {
        if (out[r] == '\r' && r + 1 < out.size() && out[r + 1] == '\n') continue;
        out[w++] = out[r];
    }
    out.resize(w);
    return out;
}

} // namespace

void dumpGuideText(const NgFile& ng, std::ostream& out) {
    std::string s = "==== guide: " + toUtf8(ng.title()) + " ====\n";
    for (const auto& credit : ng.credits())
        s += toUtf8(credit) + "\n";
    const GuideEntries all = readEntries(ng);
    for (const auto& [offset, e] : all.entries) {
        s += "\n==== entry " + std::to_string(offset) + (e.isShort() ? " (list)" : " (text)") +
             " ====\n";
        if (e.isShort()) {
            for (const auto& item : e.items())
                s += toUtf8(item) + "\n";
            continue;
        }
        s += lines(e.text());
        if (e.seeAlso().empty()) continue;
        s += "---- see also ----\n";
        for (const auto& see : e.seeAlso())
            s += toUtf8(see) + "\n";
    }
    if (!all.unreadable.empty()) {
        s += "\n==== unreadable offsets ====\n";
        for (const auto o : all.unreadable)
            s += std::to_string(o) + "\n";
    }
    out << s;
}

} // namespace quillo
