#include "search/global_find.h"

#include "guide/decode.h"

#include <array>

namespace quillo {

namespace {

bool isEntryOffset(std::int32_t offset) {
    return offset >= kFirstRecord;
}

// The entries a laid-out list's items lead to, as NgEntry::itemOffsets() gives them.
void listTargets(const RecordLayout& list, std::vector<std::int32_t>& targets) {
    targets.resize(list.count);
    for (std::size_t i = 0; i < list.count; ++i)
        targets[i] = list.itemOffset(i);
}

} // namespace

GlobalFind::GlobalFind(const NgFile& ng, const Needle& needle, bool shortOnly,
                       std::function<bool()> poll)
    : m_ng(ng), m_needle(needle), m_shortOnly(shortOnly), m_poll(std::move(poll)),
      m_file(ng.storedBytes()), m_visitedInFile(m_file.size()) {
    if (m_file.empty() || needle.isEmpty()) return;
    // Each character of the needle as the characters of the code page it matches.
    const CodePageTable& table = ng.codePage();
    std::array<char32_t, 256> shown{};
    for (std::size_t b = 0; b < shown.size(); ++b)
        shown[b] = Needle::comparedForm(table[b]);
    std::vector<StoredNeedle::OemSet> positions;
    for (const QChar c : needle.text()) {
        const char32_t form = Needle::comparedForm(c.unicode());
        StoredNeedle::OemSet& set = positions.emplace_back();
        for (std::size_t b = 0; b < set.size(); ++b)
            set[b] = shown[b] == form;
        if (form == Needle::comparedForm(u'\r') || form == Needle::comparedForm(u'\n'))
            m_textsFiltered = false;
    }
    m_stored = StoredNeedle::fromPositions(std::move(positions));
    if (m_stored) m_escapes = m_stored->escapesOf(m_file);
}

SearchResult GlobalFind::searchAllMenus() {
    const auto& menus = m_ng.menus();
    if (!menus) return {};
    for (std::size_t m = 0; m < menus->size(); ++m) {
        for (std::size_t j = 0; j < (*menus)[m].items.size(); ++j) {
            const int mi = static_cast<int>(m + 1), ji = static_cast<int>(j + 1);
            if (isEntryOffset(m_ng.menuItemOffset(mi, ji))) {
                // Where menuItemEntry() reads the item's entry.
                const std::int32_t offset =
                    m_ng.menuCount() == 0 ? kFirstRecord : m_ng.menuItemOffset(mi, ji);
                std::vector<PendingList> lists;
                if (const SearchResult r = searchRecord(offset, lists); r.found()) return r;
                if (!m_stop)
                    if (const SearchResult r = searchBelow(lists); r.found()) return r;
            }
            if (m_stop) return {};
        }
    }
    return {};
}

SearchResult GlobalFind::searchFrom(const NgEntry& entry) {
    std::vector<PendingList> lists;
    if (!markVisited(entry.offset())) return {};
    if (const SearchResult r = searchEntry(entry, lists); r.found() || m_stop) return r;
    return searchBelow(lists);
}

SearchResult GlobalFind::searchBelow(std::vector<PendingList>& lists) {
    // The lists being walked, outermost first, each with the next of its items to follow: the
    // walk keeps its own stack, so a chain of lists as deep as a file can hold does not
    // exhaust the thread's.
    while (!lists.empty()) {
        PendingList& list = lists.back();
        if (list.next == list.targets.size()) {
            lists.pop_back();
            continue;
        }
        const std::int32_t target = list.targets[list.next++];
        if (isEntryOffset(target)) {
            // May add a list to `lists`, which leaves `list` dangling.
            const SearchResult r = searchRecord(target, lists);
            if (r.found()) return r;
        }
        if (m_stop) return {};
    }
    return {};
}

SearchResult GlobalFind::searchRecord(std::int32_t offset, std::vector<PendingList>& lists) {
    if (!markVisited(offset)) return {};
    // A record the bytes lack (they are not held, or the record runs past them) is read by the
    // guide.
    if (!readRecordLayout(m_file, offset, m_record))
        return searchEntry(m_ng.entryAt(offset), lists);
    if (m_shortOnly && !m_record.isShort) return {};
    if (stopRequested()) return {};
    // Decoded when it may hold the needle, or when the guide let go of its bytes while the poll
    // ran (the layout then points into them).
    if (m_file.empty() || mayHold(m_record)) return findIn(m_ng.entryAt(offset), lists);
    if (m_record.isShort) {
        lists.emplace_back();
        listTargets(m_record, lists.back().targets);
    }
    return {};
}

SearchResult GlobalFind::searchEntry(const NgEntry& entry, std::vector<PendingList>& lists) {
    if (m_shortOnly && !entry.isShort()) return {};
    if (stopRequested()) return {};
    return findIn(entry, lists);
}

SearchResult GlobalFind::findIn(const NgEntry& entry, std::vector<PendingList>& lists) {
    int pos = 0;
    if (entry.isShort()) {
        if (const int k = findNext(entry.items(), m_needle, pos); k > 0) return {entry.offset(), k};
        lists.push_back({entry.itemOffsets(), 0});
    } else if (const int at = findNext(entry.text(), m_needle, pos); at >= 0) {
        return {entry.offset(), at};
    }
    return {};
}

bool GlobalFind::mayHold(const RecordLayout& record) const {
    if (m_needle.isEmpty()) return false;
    if (!m_stored || (!record.isShort && !m_textsFiltered)) return true;
    return m_stored->mayMatch(record, m_escapes);
}

bool GlobalFind::markVisited(std::int32_t offset) {
    bool fresh = false;
    if (offset >= 0 && static_cast<std::size_t>(offset) < m_visitedInFile.size()) {
        auto bit = m_visitedInFile[static_cast<std::size_t>(offset)];
        fresh = !bit;
        bit = true;
    } else {
        fresh = m_visitedOutside.insert(offset).second;
    }
    if (fresh) ++m_visitedCount;
    return fresh;
}

bool GlobalFind::stopRequested() {
    if (m_stop) return true;
    if (!m_poll) return false;
    m_stop = m_poll();
    // The poll lets events through: should the guide have let go of its bytes meanwhile, they
    // are not read again.
    if (const Bytes now = m_ng.storedBytes();
        now.data() != m_file.data() || now.size() != m_file.size()) {
        m_file = {};
        m_stored.reset();
    }
    return m_stop;
}

} // namespace quillo
