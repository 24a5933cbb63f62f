// Finding a text anywhere in a guide: menu by menu, list by list, depth first.
#pragma once

#include "guide/ng_file.h"
#include "search/local_find.h"

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace quillo {

/// Where a global search found its text: the entry and the position in it (a list's item
/// number, or a text's 0-based character offset). No hit is {-1, 1}.
struct SearchResult {
    std::int32_t offset = kNoEntry;
    int position = 1;
    bool found() const { return offset != kNoEntry; }
    bool operator==(const SearchResult&) const = default;
};

/// One walk over a guide. `poll` runs once for every entry visited (it lets pending events
/// through) and returns true when the walk is to stop.
class GlobalFind final {
public:
    GlobalFind(const NgFile& ng, const Needle& needle, bool shortOnly, std::function<bool()> poll)
        : m_ng(ng), m_needle(needle), m_shortOnly(shortOnly), m_poll(std::move(poll)) {}

    /// Every item of every menu in order, each with everything below it.
    SearchResult searchAllMenus();
    /// One entry and, for a list, the entries its items lead to.
    SearchResult searchFrom(const NgEntry& entry);
    /// Entries searched so far.
    std::size_t visited() const { return m_visited.size(); }

private:
    // A list whose items the walk is following: the entries they lead to, and the next one.
    struct PendingList {
        std::vector<std::int32_t> targets;
        std::size_t next = 0;
    };
    // Searches `entry` alone; a list searched without a hit is added to `lists` for its items.
    SearchResult searchEntry(const NgEntry& entry, std::vector<PendingList>& lists);

    const NgFile& m_ng;
    const Needle& m_needle;
    bool m_shortOnly;
    std::function<bool()> m_poll;
    bool m_stop = false;
    // An entry searched once in this walk is not searched again: lists that lead back to
    // themselves would otherwise keep the walk going for ever, and a second search of the same
    // entry could find nothing the first did not.
    std::unordered_set<std::int32_t> m_visited;
};

} // namespace quillo
