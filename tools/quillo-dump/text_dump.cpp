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
    out << "==== guide: " << toUtf8(ng.title()) << " ====\n";
    for (const auto& credit : ng.credits())
        out << toUtf8(credit) << '\n';
    const ReachedOffsets reached = reachedOffsets(ng);
    for (const auto offset : reached.entries) {
        const NgEntry e = ng.entryAt(offset);
        out << "\n==== entry " << offset << (e.isShort() ? " (list)" : " (text)") << " ====\n";
        if (e.isShort()) {
            for (const auto& item : e.items())
                out << toUtf8(item) << '\n';
            continue;
        }
        out << lines(e.text());
        if (e.seeAlso().empty()) continue;
        out << "---- see also ----\n";
        for (const auto& see : e.seeAlso())
            out << toUtf8(see) << '\n';
    }
    if (!reached.unreadable.empty()) {
        out << "\n==== unreadable offsets ====\n";
        for (const auto o : reached.unreadable)
            out << o << '\n';
    }
}

} // namespace quillo
