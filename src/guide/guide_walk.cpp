#include "guide/guide_walk.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace quillo {

bool isRecordOffset(const NgFile& ng, std::int32_t offset) {
    return holdsRecordHeader(ng.fileSize(), offset);
}

std::vector<std::int32_t> walkRoots(const NgFile& ng) {
    std::vector<std::int32_t> roots;
    const auto& menus = ng.menus();
    if (!menus || menus->empty()) return {kFirstRecord};
    for (std::size_t m = 0; m < menus->size(); ++m)
        for (std::size_t j = 0; j < (*menus)[m].items.size(); ++j)
            roots.push_back(ng.menuItemOffset(static_cast<int>(m + 1), static_cast<int>(j + 1)));
    return roots;
}

namespace {

// The offsets a walk has reached, in an open-addressing table of the offsets themselves: a
// record takes at least its header, so a guide's records are few beside its bytes, and the
// table stays a small part of a large guide (where a bit for each byte would be an eighth of it).
class ReachedOffsets final {
public:
    ReachedOffsets() : m_slots(std::size_t{1} << m_bits, kFree) {}

    // Adds `offset`; false when it was there already.
    bool insert(std::int32_t offset) {
        if (offset == kFree) return !std::exchange(m_holdsFree, true);
        if ((m_count + 1) * 2 > m_slots.size()) grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = slotOf(offset);; i = (i + 1) & mask) {
            if (m_slots[i] == offset) return false;
            if (m_slots[i] == kFree) {
                m_slots[i] = offset;
                ++m_count;
                return true;
            }
        }
    }

private:
    static constexpr std::int32_t kFree = std::numeric_limits<std::int32_t>::min();

    std::size_t slotOf(std::int32_t offset) const {
        // Fibonacci hashing: offsets a record apart land far apart.
        const std::uint64_t key = static_cast<std::uint32_t>(offset);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - m_bits));
    }

    void grow() {
        std::vector<std::int32_t> old(std::size_t{1} << ++m_bits, kFree);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const std::int32_t offset : old) {
            if (offset == kFree) continue;
            std::size_t i = slotOf(offset);
            while (m_slots[i] != kFree)
                i = (i + 1) & mask;
            m_slots[i] = offset;
        }
    }

    unsigned m_bits = 10;
    std::vector<std::int32_t> m_slots;
    std::size_t m_count = 0;
    bool m_holdsFree = false; // kFree is an offset too, kept apart
};

// Puts entryLinks() at the end of `links`: a walk that keeps one vector allocates once.
void addEntryLinks(const NgEntry& entry, std::vector<std::int32_t>& links) {
    links.reserve(links.size() + entry.itemOffsets().size() + entry.seeAlsoOffsets().size() + 2);
    const auto add = [&](std::int32_t o) {
        if (o != kNoEntry) links.push_back(o);
    };
    if (entry.isShort())
        for (const auto o : entry.itemOffsets())
            add(o);
    for (const auto o : entry.seeAlsoOffsets())
        add(o);
    add(entry.previous());
    add(entry.next());
}

} // namespace

std::vector<std::int32_t> entryLinks(const NgEntry& entry) {
    std::vector<std::int32_t> links;
    addEntryLinks(entry, links);
    return links;
}

std::vector<std::int32_t> walkGuide(const NgFile& ng,
                                    const std::function<void(const NgEntry&)>& visit) {
    return walkGuideWhile(ng, [&](const NgEntry& entry) {
        visit(entry);
        return true;
    });
}

std::vector<std::int32_t> walkGuideWhile(const NgFile& ng,
                                         const std::function<bool(const NgEntry&)>& visit) {
    // One entry is read over and over: the memory of its texts serves the next ones.
    NgEntry entry = ng.entryAt(kNoEntry);
    return walkGuideOffsets(ng, [&](std::int32_t offset, std::vector<std::int32_t>& links) {
        entry.readOver(offset);
        if (!visit(entry)) return false;
        addEntryLinks(entry, links); // `links` comes empty
        return true;
    });
}

std::vector<std::int32_t>
walkGuideOffsets(const NgFile& ng,
                 const std::function<bool(std::int32_t, std::vector<std::int32_t>&)>& visit) {
    ReachedOffsets reached;
    std::vector<std::int32_t> unreadable;
    std::vector<std::int32_t> pending;
    std::vector<std::int32_t> links;
    const auto reach = [&](std::int32_t o) {
        if (o != kNoEntry && reached.insert(o)) pending.push_back(o);
    };
    // Pushed in reverse so that the walk takes the roots in menu order.
    const auto roots = walkRoots(ng);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        reach(*it);
    while (!pending.empty()) {
        const std::int32_t offset = pending.back();
        pending.pop_back();
        if (!isRecordOffset(ng, offset)) {
            unreadable.push_back(offset);
            continue;
        }
        links.clear();
        if (!visit(offset, links)) break;
        for (auto it = links.rbegin(); it != links.rend(); ++it)
            reach(*it);
    }
    std::sort(unreadable.begin(), unreadable.end());
    return unreadable;
}

WalkedOffsets walkGuideOffsets(const NgFile& ng) {
    WalkedOffsets walked;
    walked.unreadable =
        walkGuideOffsets(ng, [&](std::int32_t offset, std::vector<std::int32_t>& links) {
            walked.entries.push_back(offset);
            links = ng.linksAt(offset);
            return true;
        });
    return walked;
}

} // namespace quillo
