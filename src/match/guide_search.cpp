#include "match/guide_search.h"

#include "guide/guide_walk.h"
#include "guide/record_layout.h"
#include "match/entry_location.h"

#include <cstring>
#include <string_view>

namespace quillo {

namespace {

// Finds the hits of one entry; `where` is made only when a line matches.
class EntrySearch final {
public:
    EntrySearch(const NgFile& ng, const Matcher& matcher, const std::function<void(Hit&&)>& onHit,
                const GaveUpHandler& onGaveUp)
        : m_ng(ng), m_matcher(matcher), m_onHit(onHit), m_onGaveUp(onGaveUp) {}

    // False when a line met a matching limit: the search of the guide ends there, since a
    // pattern that runs away on one line mostly does on its like, each time for seconds, and
    // one line per guide tells the user all there is to tell.
    bool entry(const NgEntry& entry) {
        return forEachLine(entry, [&](const EntryLine& line) {
            const LineMatch match = m_matcher.findChecked(line.text);
            if (match.limitReached()) {
                if (m_onGaveUp)
                    m_onGaveUp({0, m_ng.path(), entry.offset(), line.kind, line.number,
                                hitWhere(m_ng, entry), Matcher::limitReason(match)});
                return false;
            }
            if (!match.found()) return true;
            Hit hit;
            hit.file = m_ng.path();
            hit.offset = entry.offset();
            hit.kind = line.kind;
            hit.line = line.number;
            hit.where = hitWhere(m_ng, entry);
            hit.text = line.text;
            hit.match = match.span;
            m_onHit(std::move(hit));
            return true;
        });
    }

private:
    const NgFile& m_ng;
    const Matcher& m_matcher;
    const std::function<void(Hit&&)>& m_onHit;
    const GaveUpHandler& m_onGaveUp;
};

} // namespace

bool forEachLine(const NgEntry& entry, const std::function<bool(const EntryLine&)>& onLine) {
    if (entry.isShort()) {
        const auto& items = entry.items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!onLine({HitKind::List, static_cast<int>(i + 1), items[i]})) return false;
        return true;
    }
    // Every line of the text ends with CR LF; the last may lack it. The CRs are found by memchr
    // over the bytes, several times as fast as comparing unit by unit: a byte 0x0D is a CR only
    // where its unit is one.
    const std::u16string_view all = entry.text();
    const char16_t* const units = all.data();
    const auto* const bytes = reinterpret_cast<const unsigned char*>(units);
    const std::size_t size = all.size();
    // The place of the next CR LF at or after `from`, or size.
    const auto lineEnd = [&](std::size_t from) {
        while (from + 1 < size) {
            const void* hit = std::memchr(bytes + 2 * from, 0x0D, 2 * (size - from - 1));
            if (!hit) break;
            const std::size_t unit =
                static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes) / 2;
            if (units[unit] == u'\r' && units[unit + 1] == u'\n') return unit;
            from = unit + 1;
        }
        return size;
    };
    int number = 0;
    for (std::size_t start = 0; start < size;) {
        const std::size_t end = lineEnd(start);
        if (!onLine({HitKind::Text, ++number, all.substr(start, end - start)})) return false;
        start = end == size ? size : end + 2;
    }
    return true;
}

std::u16string hitWhere(const NgFile& ng, const NgEntry& entry) {
    static const std::vector<NgMenu> none;
    const auto& menus = ng.menus() ? *ng.menus() : none;
    const std::u16string location =
        entryLocation(ng.title(), menus, entry.menu(), entry.menuItem());
    return location.empty() ? guideLocation(ng.title()) : location;
}

bool searchGuide(const NgFile& ng, const Matcher& matcher, const SearchScope& scope,
                 std::stop_token stop, const std::function<void(Hit&&)>& onHit,
                 const GaveUpHandler& onGaveUp) {
    EntrySearch search(ng, matcher, onHit, onGaveUp);
    bool stopped = false;
    walkGuideWhile(ng, [&](const NgEntry& entry) {
        if (stop.stop_requested()) {
            stopped = true;
            return false;
        }
        if (!entry.isShort() && scope.listsOnly) return true;
        return search.entry(entry);
    });
    return !stopped;
}

StoredGuideSearch::StoredGuideSearch(const Matcher& matcher, const SearchScope& scope,
                                     const CodePageTable* codePage, const ResidentLimits& resident)
    : m_matcher(matcher), m_scope(scope), m_resident(resident),
      m_needle(StoredNeedle::make(matcher, codePage ? *codePage : cp437())) {}

bool StoredGuideSearch::search(const NgFile& ng, Bytes file, std::stop_token stop,
                               const std::function<void(Hit&&)>& onHit,
                               const GaveUpHandler& onGaveUp) const {
    EntrySearch search(ng, m_matcher, onHit, onGaveUp);
    return searchEntries(ng, file, std::move(stop),
                         [&](const NgEntry& entry) { return search.entry(entry); });
}

bool StoredGuideSearch::searchEntries(const NgFile& ng, Bytes file, std::stop_token stop,
                                      const EntryHandler& onEntry) const {
    return walk(ng, file, std::move(stop), m_needle ? &*m_needle : nullptr, onEntry);
}

bool StoredGuideSearch::walkEntries(const NgFile& ng, Bytes file, std::stop_token stop,
                                    const EntryHandler& onEntry) const {
    return walk(ng, file, std::move(stop), nullptr, onEntry);
}

bool StoredGuideSearch::walk(const NgFile& ng, Bytes file, std::stop_token stop,
                             const StoredNeedle* needle, const EntryHandler& onEntry) const {
    bool stopped = false;
    // Holds about a window of a mapped guide, however large: what the scan has read goes back.
    ResidentWindow window(ng, file, m_resident);
    const auto escapes = needle ? needle->escapesOf(file, &window) : StoredNeedle::GuideEscapes{};
    // No record of the guide's own bytes can match: the walk would find nothing.
    if (needle && StoredNeedle::holdsNoMatch(escapes) && !file.empty() &&
        file.data() == ng.storedBytes().data())
        return !stop.stop_requested();
    RecordLayout record;
    walkGuideOffsets(ng, [&](std::int32_t offset, std::vector<std::int32_t>& links) {
        if (stop.stop_requested()) {
            stopped = true;
            return false;
        }
        // A record the bytes lack (the file could not be read, or changed since): the entry as
        // the guide reads it.
        if (!readRecordLayout(file, offset, record)) {
            const NgEntry entry = ng.entryAt(offset);
            links = entryLinks(entry);
            if (entry.isShort() || !m_scope.listsOnly) return onEntry(entry);
            return true;
        }
        links.assign(record.links.begin(), record.links.end());
        window.reachedRecord(offset, record);
        if (!record.isShort && m_scope.listsOnly) return true;
        if (needle && !needle->mayMatch(record, escapes)) return true;
        return onEntry(ng.entryAt(offset));
    });
    return !stopped;
}

} // namespace quillo
