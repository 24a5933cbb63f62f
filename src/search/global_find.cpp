#include "search/global_find.h"

namespace quillo {

namespace {

bool isEntryOffset(std::int32_t offset) {
    return offset >= kFirstRecord;
}

} // namespace

SearchResult GlobalFind::searchAllMenus() {
    const auto& menus = m_ng.menus();
    if (!menus) return {};
    for (std::size_t m = 0; m < menus->size(); ++m) {
        for (std::size_t j = 0; j < (*menus)[m].items.size(); ++j) {
            const int mi = static_cast<int>(m + 1), ji = static_cast<int>(j + 1);
            if (isEntryOffset(m_ng.menuItemOffset(mi, ji))) {
                const SearchResult r = searchFrom(m_ng.menuItemEntry(mi, ji));
                if (r.found()) return r;
            }
            if (m_stop) return {};
        }
    }
    return {};
}

SearchResult GlobalFind::searchFrom(const NgEntry& entry) {
    // The lists being walked, outermost first, each with the next of its items to follow: the
    // walk keeps its own stack, so a chain of lists as deep as a file can hold does not
    // exhaust the thread's.
    std::vector<PendingList> lists;
    if (const SearchResult r = searchEntry(entry, lists); r.found() || m_stop) return r;
    while (!lists.empty()) {
        PendingList& list = lists.back();
        if (list.next == list.targets.size()) {
            lists.pop_back();
            continue;
        }
        const std::int32_t target = list.targets[list.next++];
        if (isEntryOffset(target) && !m_visited.count(target)) {
            // May add a list to `lists`, which leaves `list` dangling.
            const SearchResult r = searchEntry(m_ng.entryAt(target), lists);
            if (r.found()) return r;
        }
        if (m_stop) return {};
    }
    return {};
}

SearchResult GlobalFind::searchEntry(const NgEntry& entry, std::vector<PendingList>& lists) {
    if (!m_visited.insert(entry.offset()).second) return {};
    if (m_shortOnly && !entry.isShort()) return {};
    if (m_stop) return {};
    if (m_poll && m_poll()) {
        m_stop = true;
        return {};
    }
    int pos = 0;
    if (entry.isShort()) {
        if (const int k = findNext(entry.items(), m_needle, pos); k > 0) return {entry.offset(), k};
        lists.push_back({entry.itemOffsets(), 0});
    } else if (const int at = findNext(entry.text(), m_needle, pos); at >= 0) {
        return {entry.offset(), at};
    }
    return {};
}

} // namespace quillo
