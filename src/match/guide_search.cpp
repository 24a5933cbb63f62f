/*
 * Searches one guide in two ways that report through the same EntrySearch, which splits an entry
 * into lines, runs the matcher and builds the hits. searchGuide() works on decoded entries
 * throughout; StoredGuideSearch reads record layouts from the stored bytes and decodes only what
 * the needle cannot rule out. Both poll the stop token before each entry, and hits already
 * reported stand when it ends them.
 */
#include "match/guide_search.h"

#include "guide/guide_walk.h"
#include "guide/record_layout.h"
#include "match/entry_location.h"

#include <string_view>

namespace quillo {

namespace {

// Finds the hits of one entry; `where` is made only when a line matches.
class EntrySearch final {
public:
    // Keeps references only, so an object of this class must not outlive the call that made it.
    EntrySearch(const NgFile& ng, const Matcher& matcher, const std::function<void(Hit&&)>& onHit)
        : m_ng(ng), m_matcher(matcher), m_onHit(onHit) {}

    void list(const NgEntry& entry) {
        const auto& items = entry.items();
        for (std::size_t i = 0; i < items.size(); ++i)
            line(entry, HitKind::List, static_cast<int>(i + 1), items[i]);
    }

    void text(const NgEntry& entry) {
        // Every line of the text ends with CR LF.
        const std::u16string_view all = entry.text();
        int number = 0;
        for (std::size_t start = 0; start < all.size();) {
            const std::size_t end = all.find(u"\r\n", start);
            const std::size_t stop = end == std::u16string_view::npos ? all.size() : end;
            line(entry, HitKind::Text, ++number, all.substr(start, stop - start));
            start = end == std::u16string_view::npos ? all.size() : end + 2;
        }
    }

private:
    void line(const NgEntry& entry, HitKind kind, int number, std::u16string_view text) {
        const auto match = m_matcher.find(text);
        if (!match) return;
        // `guide` stays 0 here; a caller that searches several guides fills it in.
        Hit hit;
        hit.file = m_ng.path();
        hit.offset = entry.offset();
        hit.kind = kind;
        hit.line = number;
        hit.where = where(entry);
        // Copied, since `text` is a view into the entry's own text.
        hit.text = text;
        hit.match = *match;
        m_onHit(std::move(hit));
    }

    // A guide without menus is given an empty list, so every menu number is out of range and the
    // guide's title is used instead.
    std::u16string where(const NgEntry& entry) const {
        static const std::vector<NgMenu> none;
        const auto& menus = m_ng.menus() ? *m_ng.menus() : none;
        const std::u16string location =
            entryLocation(m_ng.title(), menus, entry.menu(), entry.menuItem());
        return location.empty() ? guideLocation(m_ng.title()) : location;
    }

    const NgFile& m_ng;
    const Matcher& m_matcher;
    const std::function<void(Hit&&)>& m_onHit;
};

} // namespace

bool searchGuide(const NgFile& ng, const Matcher& matcher, const SearchScope& scope,
                 std::stop_token stop, const std::function<void(Hit&&)>& onHit) {
    EntrySearch search(ng, matcher, onHit);
    bool stopped = false;
    walkGuideWhile(ng, [&](const NgEntry& entry) {
        if (stop.stop_requested()) {
            stopped = true;
            return false;
        }
        if (entry.isShort())
            search.list(entry);
        else if (!scope.listsOnly)
            search.text(entry);
        return true;
    });
    return !stopped;
}

// When no needle can be made from the pattern, m_needle is empty and every record in scope is
// decoded.
StoredGuideSearch::StoredGuideSearch(const Matcher& matcher, const SearchScope& scope,
                                     const CodePageTable* codePage)
    : m_matcher(matcher), m_scope(scope),
      m_needle(StoredNeedle::make(matcher, codePage ? *codePage : cp437())) {}

bool StoredGuideSearch::search(const NgFile& ng, Bytes file, std::stop_token stop,
                               const std::function<void(Hit&&)>& onHit) const {
    EntrySearch search(ng, m_matcher, onHit);
    bool stopped = false;
    // Worked out once for the whole file. The shortcut that follows needs `file` to be the guide's
    // own bytes: with others, a record they lack is read through `ng` and might still match. Empty
    // bytes are excluded because two null pointers would compare equal.
    const auto escapes = m_needle ? m_needle->escapesOf(file) : StoredNeedle::GuideEscapes{};
    // No record of the guide's own bytes can match: the walk would find nothing.
    if (m_needle && StoredNeedle::holdsNoMatch(escapes) && !file.empty() &&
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
            // The walk goes on from `links`, so they are filled in on this path as well.
            links = entryLinks(entry);
            if (entry.isShort())
                search.list(entry);
            else if (!m_scope.listsOnly)
                search.text(entry);
            return true;
        }
        // Handed over before any record is skipped: one that cannot match may still be the only
        // way to entries that do.
        links.assign(record.links.begin(), record.links.end());
        if (!record.isShort && m_scope.listsOnly) return true;
        // A "may match" is no hit yet; the matcher decides on the decoded lines below.
        if (m_needle && !m_needle->mayMatch(record, escapes)) return true;
        const NgEntry entry = ng.entryAt(offset);
        if (entry.isShort())
            search.list(entry);
        else
            search.text(entry);
        return true;
    });
    return !stopped;
}

} // namespace quillo
