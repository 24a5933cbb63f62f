#include "match/guide_search.h"

#include "guide/decode.h"
#include "guide/guide_walk.h"
#include "guide/plain_run.h"
#include "guide/record_layout.h"
#include "match/entry_location.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace quillo {

namespace {

// Finds the hits of one entry, or of lines handed on one by one; `where` is made only when a
// line matches.
class EntrySearch final {
public:
    EntrySearch(const NgFile& ng, const Matcher& matcher, const std::function<void(Hit&&)>& onHit,
                const GaveUpHandler& onGaveUp)
        : m_ng(ng), m_matcher(matcher), m_onHit(onHit), m_onGaveUp(onGaveUp) {}

    // False when a line met a matching limit: the search of the guide ends there, since a
    // pattern that runs away on one line mostly does on its like, each time for seconds, and
    // one line per guide tells the user all there is to tell.
    bool entry(const NgEntry& entry) {
        const LineRecord record{entry.offset(), entry.menu(), entry.menuItem()};
        return forEachLine(entry, [&](const EntryLine& l) { return line(record, l); });
    }

    bool line(const LineRecord& record, const EntryLine& line) {
        const LineMatch match = m_matcher.findChecked(line.text);
        if (match.limitReached()) {
            if (m_onGaveUp)
                m_onGaveUp({0, m_ng.path(), record.offset, line.kind, line.number,
                            hitWhere(m_ng, record.menu, record.menuItem),
                            Matcher::limitReason(match)});
            return false;
        }
        if (!match.found()) return true;
        Hit hit;
        hit.file = m_ng.path();
        hit.offset = record.offset;
        hit.kind = line.kind;
        hit.line = line.number;
        hit.where = hitWhere(m_ng, record.menu, record.menuItem);
        hit.text = line.text;
        hit.match = match.span;
        m_onHit(std::move(hit));
        return true;
    }

private:
    const NgFile& m_ng;
    const Matcher& m_matcher;
    const std::function<void(Hit&&)>& m_onHit;
    const GaveUpHandler& m_onGaveUp;
};

// The needle of `matcher` in `table`: its fixed string, or for a regular expression the
// character every line it matches holds, in either case (a caseless part of the pattern may
// match it in another).
std::optional<StoredNeedle> needleOf(const Matcher& matcher, const CodePageTable& table) {
    if (matcher.options().syntax == PatternSyntax::Fixed) return StoredNeedle::make(matcher, table);
    const auto required = matcher.requiredCharacter();
    if (!required) return std::nullopt;
    const auto one = Matcher::compile(std::u16string(1, *required), MatchOptions{});
    const auto* fixed = std::get_if<Matcher>(&one);
    return fixed ? StoredNeedle::make(*fixed, table) : std::nullopt;
}

// For a regular expression, the needle of one of the characters a match starts with.
std::optional<StoredNeedle> startNeedleOf(const Matcher& matcher, const CodePageTable& table) {
    if (matcher.options().syntax != PatternSyntax::Regex) return std::nullopt;
    const auto start = matcher.startCharacters();
    if (!start) return std::nullopt;
    StoredNeedle::OemSet set{};
    for (std::size_t b = 0; b < 256; ++b)
        set[b] = (*start)[std::min<std::size_t>(table[b], 255)];
    return StoredNeedle::fromPositions({set});
}

// Decodes one string of a record at a time into the text NgEntry shows for it (its style escapes
// give nothing), the plain runs 16 bytes at a time where the table allows, into a buffer kept
// for the thread.
class StringDecoder final {
public:
    explicit StringDecoder(const CodePageTable& table)
        : m_table(table),
          m_wide(plainRunPath() == PlainRunPath::Sse2 && showsAsciiAsItself(table)) {}

    // The `length` bytes at `from` hold no caret and no blank run: one character each.
    std::u16string_view plain(const std::uint8_t* from, std::size_t length, std::size_t readable) {
        char16_t* const out = room(length);
        if (m_wide)
            decode_detail::writePlainWide(from, length, readable, m_table, out);
        else
            for (std::size_t i = 0; i < length; ++i)
                out[i] = m_table[from[i] ^ kScramble];
        return {out, length};
    }

    // The string at `q` of `body`, `length` bytes before its terminator, escapes and all.
    std::u16string_view escaped(Bytes body, std::size_t q, std::size_t length) {
        const Bytes stored = body.subspan(q, length);
        if (!m_wide) {
            char16_t* const out = room(decodedLength(stored, StringKind::Text));
            const char16_t* end = decodeInto(stored, StringKind::Text, m_table, out);
            return {out, static_cast<std::size_t>(end - out)};
        }
        Sink sink{*this, room(length), m_table};
        decode_detail::walkStringsWide(body, q, 1, sink);
        const char16_t* const start = buffer().data();
        return {start, static_cast<std::size_t>(sink.out - start)};
    }

private:
    // The slack the wide writes need beyond what they keep.
    static constexpr std::size_t kSlack = 64;

    struct Sink {
        StringDecoder& d;
        char16_t* out;
        const CodePageTable& table;
        void plain(const std::uint8_t* from, std::size_t k, std::size_t n) {
            decode_detail::writePlainWide(from, k, n, table, out);
            out += k;
        }
        void put(std::uint8_t c) { *out++ = table[c]; }
        void blanks(std::size_t k) {
            out = d.grow(out, k);
            decode_detail::fillBlanks(out, k, table[' ']);
            out += k;
        }
        void style(char) {}
        void colour(std::uint8_t) {}
        void endString() {}
    };

    // A buffer with room for `units` and the slack; where it starts.
    char16_t* room(std::size_t units) {
        std::u16string& b = buffer();
        if (b.size() < units + kSlack) b.resize(units + kSlack);
        m_end = b.data() + b.size();
        return b.data();
    }
    // Makes room for k more units after `out` (every other output takes at most a unit a stored
    // byte, which room() made room for); where `out` lies afterwards.
    char16_t* grow(char16_t* out, std::size_t k) {
        if (out + k + kSlack <= m_end) return out;
        std::u16string& b = buffer();
        const auto used = static_cast<std::size_t>(out - b.data());
        b.resize(std::max(2 * b.size(), used + k + kSlack));
        m_end = b.data() + b.size();
        return b.data() + used;
    }
    static std::u16string& buffer() {
        static thread_local std::u16string b;
        return b;
    }

    const CodePageTable& m_table;
    const bool m_wide;
    char16_t* m_end = nullptr;
};

// True when no character of `table` is a CR or a LF: a decoded string is then one line.
bool showsNoLineBreak(const CodePageTable& table) {
    return std::none_of(table.begin(), table.end(),
                        [](char16_t c) { return c == u'\r' || c == u'\n'; });
}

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
    return hitWhere(ng, entry.menu(), entry.menuItem());
}

std::u16string hitWhere(const NgFile& ng, int menu, int menuItem) {
    static const std::vector<NgMenu> none;
    const auto& menus = ng.menus() ? *ng.menus() : none;
    const std::u16string location = entryLocation(ng.title(), menus, menu, menuItem);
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
      m_needle(needleOf(matcher, codePage ? *codePage : cp437())),
      m_startNeedle(startNeedleOf(matcher, codePage ? *codePage : cp437())) {}

bool StoredGuideSearch::search(const NgFile& ng, Bytes file, std::stop_token stop,
                               const std::function<void(Hit&&)>& onHit,
                               const GaveUpHandler& onGaveUp) const {
    EntrySearch search(ng, m_matcher, onHit, onGaveUp);
    return searchLines(
        ng, file, std::move(stop), [&](const NgEntry& entry) { return search.entry(entry); },
        [&](const LineRecord& record, const EntryLine& line) { return search.line(record, line); });
}

bool StoredGuideSearch::searchLines(const NgFile& ng, Bytes file, std::stop_token stop,
                                    const EntryHandler& onEntry, const LineHandler& onLine) const {
    if (!m_needle || !showsNoLineBreak(ng.codePage()))
        return walk(ng, file, std::move(stop), m_needle.has_value(), onEntry);
    return walk(ng, file, std::move(stop), true, onEntry, &onLine);
}

bool StoredGuideSearch::searchEntries(const NgFile& ng, Bytes file, std::stop_token stop,
                                      const EntryHandler& onEntry) const {
    return walk(ng, file, std::move(stop), m_needle.has_value(), onEntry);
}

bool StoredGuideSearch::walkEntries(const NgFile& ng, Bytes file, std::stop_token stop,
                                    const EntryHandler& onEntry) const {
    return walk(ng, file, std::move(stop), false, onEntry);
}

bool StoredGuideSearch::Filter::mayMatch(const RecordLayout& record) const {
    return (!needle || needle->mayMatch(record, escapes)) &&
           (!start || start->mayMatch(record, startEscapes));
}

bool StoredGuideSearch::Filter::mayHold(Bytes stored, bool plain) const {
    if (plain)
        return (!needle || needle->plainHolds(stored)) && (!start || start->plainHolds(stored));
    return (!needle || needle->mayShowAll(stored, escapes)) &&
           (!start || start->mayShowAll(stored, startEscapes));
}

StoredGuideSearch::Filter StoredGuideSearch::filterOf(Bytes file, bool filtered,
                                                      ResidentWindow* window) const {
    Filter filter;
    if (!filtered || !m_needle) return filter;
    // One look at the guide's escapes serves both needles.
    const auto scan = StoredNeedle::scanEscapes(file, window);
    filter.needle = &*m_needle;
    filter.escapes = m_needle->escapesOf(file, scan, window);
    if (m_startNeedle) {
        filter.start = &*m_startNeedle;
        filter.startEscapes = m_startNeedle->escapesOf(file, scan, window);
    }
    return filter;
}

bool StoredGuideSearch::holdsNoMatch(Bytes file) const {
    if (file.empty() || !m_needle) return false;
    const Filter filter = filterOf(file, true, nullptr);
    return StoredNeedle::holdsNoMatch(filter.escapes) ||
           (filter.start && StoredNeedle::holdsNoMatch(filter.startEscapes));
}

bool StoredGuideSearch::holdsNoMatch(const NgFile& ng, Bytes file, const Filter& filter) {
    if (file.empty() || file.data() != ng.storedBytes().data()) return false;
    return (filter.needle && StoredNeedle::holdsNoMatch(filter.escapes)) ||
           (filter.start && StoredNeedle::holdsNoMatch(filter.startEscapes));
}

bool StoredGuideSearch::walk(const NgFile& ng, Bytes file, std::stop_token stop, bool filtered,
                             const EntryHandler& onEntry, const LineHandler* onLine) const {
    bool stopped = false;
    // Holds about a window of a mapped guide, however large: what the scan has read goes back.
    ResidentWindow window(ng, file, m_resident);
    const Filter filter = filterOf(file, filtered, &window);
    // No record of the guide's own bytes can match: the walk would find nothing.
    if (holdsNoMatch(ng, file, filter)) return !stop.stop_requested();
    RecordLayout record;
    walkGuideOffsets(ng, [&](std::int32_t offset, std::vector<std::int32_t>& links) {
        if (stop.stop_requested()) {
            stopped = true;
            return false;
        }
        const bool read = readRecordLayout(file, offset, record);
        return visit(ng, offset, read ? &record : nullptr, filter, onEntry, onLine, &links,
                     &window);
    });
    return !stopped;
}

bool StoredGuideSearch::visit(const NgFile& ng, std::int32_t offset, const RecordLayout* record,
                              const Filter& filter, const EntryHandler& onEntry,
                              const LineHandler* onLine, std::vector<std::int32_t>* links,
                              ResidentWindow* window) const {
    // A record the bytes lack (the file could not be read, or changed since): the entry as
    // the guide reads it.
    if (!record) {
        const NgEntry entry = ng.entryAt(offset);
        if (links) *links = entryLinks(entry);
        if (entry.isShort() || !m_scope.listsOnly) return onEntry(entry);
        return true;
    }
    if (links) links->assign(record->links.begin(), record->links.end());
    if (window) window->reachedRecord(offset, *record);
    if (!record->isShort && m_scope.listsOnly) return true;
    if (!filter.mayMatch(*record)) return true;
    if (onLine) return recordLines(ng, *record, offset, filter, *onLine);
    return onEntry(ng.entryAt(offset));
}

StoredGuideSearch::Walk StoredGuideSearch::walkOrder(const NgFile& ng, Bytes file, bool everyEntry,
                                                     std::stop_token stop,
                                                     std::size_t sideBySide) const {
    Walk walk;
    // The order is found in one window, which the pieces then share out among them.
    ResidentWindow window(ng, file, m_resident);
    walk.filter = filterOf(file, !everyEntry, &window);
    walk.lines = walk.filter.needle && showsNoLineBreak(ng.codePage());
    // A window holds whole blocks: a guide scanned in one is searched by as many pieces at once
    // as the window has blocks, so that together they hold no more than it.
    const bool windowed = window.chunkBytes(SIZE_MAX) != SIZE_MAX;
    const std::size_t blocks = std::max<std::size_t>(
        1, m_resident.windowBytes / std::max<std::size_t>(m_resident.blockBytes, 1));
    walk.sideBySide =
        std::max<std::size_t>(1, windowed ? std::min(sideBySide, blocks) : sideBySide);
    walk.pieceLimits = m_resident;
    walk.pieceLimits.windowBytes =
        std::max(m_resident.blockBytes, m_resident.windowBytes / walk.sideBySide);
    if (holdsNoMatch(ng, file, walk.filter)) return walk;
    RecordLayout record;
    walkGuideOffsets(ng, [&](std::int32_t offset, std::vector<std::int32_t>& links) {
        if (stop.stop_requested()) return false;
        if (readRecordLayout(file, offset, record)) {
            links.assign(record.links.begin(), record.links.end());
            window.reachedRecord(offset, record);
            // Records of a kind the scope passes over need no place in the order.
            if (!record.isShort && m_scope.listsOnly) return true;
        } else {
            links = entryLinks(ng.entryAt(offset));
        }
        walk.offsets.push_back(offset);
        return true;
    });
    window.releaseAll();
    return walk;
}

bool StoredGuideSearch::searchPiece(const NgFile& ng, Bytes file, const Walk& walk,
                                    std::size_t from, std::size_t to, std::stop_token stop,
                                    const EntryHandler& onEntry, const LineHandler& onLine) const {
    // Each piece holds its share of the window; what it read goes back when it is done.
    ResidentWindow window(ng, file, walk.pieceLimits);
    RecordLayout record;
    to = std::min(to, walk.offsets.size());
    bool stopped = false;
    for (std::size_t i = from; i < to; ++i) {
        if (stop.stop_requested()) {
            stopped = true;
            break;
        }
        const std::int32_t offset = walk.offsets[i];
        const bool read = readRecordLayout(file, offset, record);
        if (!visit(ng, offset, read ? &record : nullptr, walk.filter, onEntry,
                   walk.lines ? &onLine : nullptr, nullptr, &window))
            break;
    }
    window.releaseAll();
    return !stopped;
}

bool StoredGuideSearch::recordLines(const NgFile& ng, const RecordLayout& record,
                                    std::int32_t offset, const Filter& filter,
                                    const LineHandler& onLine) const {
    const LineRecord where{offset, record.menu, record.menuItem};
    const HitKind kind = record.isShort ? HitKind::List : HitKind::Text;
    const Bytes body = record.body;
    StringDecoder decoder(ng.codePage());
    // The strings NgEntry decodes, in its order: a list's items all (those beyond the body
    // empty), a text's lines as far as the body holds them. An empty string holds no match of a
    // needle's pattern, which has at least one character.
    std::size_t q = record.firstString;
    for (std::size_t i = 0; i < record.count && q < body.size(); ++i) {
        const std::uint8_t* const string = body.data() + q;
        const std::size_t left = body.size() - q;
        const std::size_t plain = decode_detail::plainRunLengthWide(string, left);
        std::u16string_view text;
        if (plain == left || string[plain] == decode_detail::kStoredEnd) {
            // Most strings hold no escape: their stored bytes tell whether they may match.
            q += plain + 1;
            if (!filter.mayHold(Bytes(string, plain), true)) continue;
            text = decoder.plain(string, plain, left);
        } else {
            const std::size_t length = storedStringLength(body.subspan(q)) - 1;
            const std::size_t at = q;
            q += length + 1;
            if (!filter.mayHold(body.subspan(at, length), false)) continue;
            text = decoder.escaped(body, at, length);
        }
        if (!onLine(where, {kind, static_cast<int>(i + 1), text})) return false;
    }
    return true;
}

} // namespace quillo
