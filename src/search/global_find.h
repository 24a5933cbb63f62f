// Finding a text anywhere in a guide: menu by menu, list by list, depth first.
#pragma once

#include "guide/ng_file.h"
#include "guide/record_layout.h"
#include "match/stored_needle.h"
#include "search/local_find.h"

#include <cstdint>
#include <functional>
#include <optional>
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
///
/// The walk reads the guide's stored bytes while the guide holds them: each record's kind and
/// item links come from its layout, the needle is looked for among the stored bytes first, and
/// only a record that may hold a match is decoded and searched. What it finds, and in which
/// order it visits and polls, is what searching every entry decoded gives.
class GlobalFind final {
public:
    /// A walk over the open guide `ng`. Should the poll close the guide, the walk goes on with
    /// what the closed guide gives, never with the bytes it let go of.
    GlobalFind(const NgFile& ng, const Needle& needle, bool shortOnly, std::function<bool()> poll);

    /// Every item of every menu in order, each with everything below it.
    SearchResult searchAllMenus();
    /// One entry and, for a list, the entries its items lead to.
    SearchResult searchFrom(const NgEntry& entry);
    /// Entries searched so far.
    std::size_t visited() const { return m_visitedCount; }

private:
    // A list whose items the walk is following: the entries they lead to, and the next one.
    struct PendingList {
        std::vector<std::int32_t> targets;
        std::size_t next = 0;
    };
    // The walk below the lists that searching the first entry left in `lists`.
    SearchResult searchBelow(std::vector<PendingList>& lists);
    // Searches the record at `offset` alone; a list searched without a hit is added to `lists`
    // for its items.
    SearchResult searchRecord(std::int32_t offset, std::vector<PendingList>& lists);
    // searchRecord() for an entry already decoded, or one the stored bytes lack.
    SearchResult searchEntry(const NgEntry& entry, std::vector<PendingList>& lists);
    // Looks for the needle in a decoded entry.
    SearchResult findIn(const NgEntry& entry, std::vector<PendingList>& lists);
    // False when the laid-out record cannot hold a match.
    bool mayHold(const RecordLayout& record) const;
    // True, the first time, for an offset the walk has not searched yet.
    bool markVisited(std::int32_t offset);
    // Runs the poll unless the walk has stopped; true when it is to stop.
    bool stopRequested();

    const NgFile& m_ng;
    const Needle& m_needle;
    bool m_shortOnly;
    std::function<bool()> m_poll;
    bool m_stop = false;
    // The guide's stored bytes, empty when it does not hold them: every record is then decoded.
    Bytes m_file;
    // The needle as stored bytes, with what the guide's escapes may show of it; nothing when
    // no record can be passed over undecoded.
    std::optional<StoredNeedle> m_stored;
    StoredNeedle::GuideEscapes m_escapes;
    // A needle that matches a line break may span two lines of a text: texts are then decoded.
    bool m_textsFiltered = true;
    RecordLayout m_record; // the record being looked at, its links' room kept for the next
    // An entry searched once in this walk is not searched again: lists that lead back to
    // themselves would otherwise keep the walk going for ever, and a second search of the same
    // entry could find nothing the first did not. Offsets inside the file are marked by bit,
    // others in the set.
    std::vector<bool> m_visitedInFile;
    std::unordered_set<std::int32_t> m_visitedOutside;
    std::size_t m_visitedCount = 0;
};

} // namespace quillo
