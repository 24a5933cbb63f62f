#include "search/global_find.h"

namespace quillo {

namespace {

bool isEntryOffset(std::int32_t offset) {
    return offset >= kFirstRecord;
}

} // namespace

SearchResult GlobalFind::searchAllMenus() {
    const auto& menus = m_ng.aMenus();
    if (!menus) return {};
    for (std::size_t m = 0; m < menus->size(); ++m) {
        for (std::size_t j = 0; j < (*menus)[m].items.size(); ++j) {
            const int mi = static_cast<int>(m + 1), ji = static_cast<int>(j + 1);
            if (isEntryOffset(m_ng.menuItemOffset(mi, ji))) {
                const SearchResult r = searchFrom(m_ng.GetEntry(mi, ji));
                if (r.found()) return r;
            }
            if (m_stop) return {};
        }
    }
    return {};
}

SearchResult GlobalFind::searchFrom(const NgEntry& entry) {
    if (!m_visited.insert(entry.nOffset).second) return {};
    if (m_shortOnly && !entry.lShort) return {};
    if (m_stop) return {};
    if (m_poll && m_poll()) {
        m_stop = true;
        return {};
    }
    int pos = 0;
    if (entry.lShort) {
        if (const int k = findNext(entry.items(), m_needle, pos); k > 0) return {entry.nOffset, k};
        for (const std::int32_t target : entry.aOffset) {
            if (isEntryOffset(target) && !m_visited.count(target)) {
                const SearchResult r = searchFrom(m_ng.Read(target));
                if (r.found()) return r;
            }
            if (m_stop) return {};
        }
    } else if (const int at = findNext(entry.text(), m_needle, pos); at >= 0) {
        return {entry.nOffset, at};
    }
    return {};
}

} // namespace quillo
