#include "guide/guide_walk.h"

#include "guide/reached_set.h"

#include <algorithm>
#include <unordered_set>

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
    // Offsets inside the file are kept in a set that grows with them up to a bitmap of the file
    // (a bit per byte costs an eighth of the file); the few outside it, which hold no record, in
    // another.
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(ng.fileSize(), 1u << 31));
    ReachedSet seenInside(size);
    std::unordered_set<std::int32_t> seenOutside;
    std::vector<std::int32_t> unreadable;
    std::vector<std::int32_t> pending;
    std::vector<std::int32_t> links;
    const auto reach = [&](std::int32_t o) {
        if (o == kNoEntry) return;
        if (o >= 0 && static_cast<std::size_t>(o) < size) {
            if (!seenInside.insert(static_cast<std::uint32_t>(o))) return;
        } else if (!seenOutside.insert(o).second) {
            return;
        }
        pending.push_back(o);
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
