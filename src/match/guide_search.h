// Every line of one guide that a pattern matches.
#pragma once

#include "guide/ng_file.h"
#include "guide/record_layout.h"
#include "guide/resident_window.h"
#include "match/matcher.h"
#include "match/stored_needle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

namespace quillo {

/// What kind of entry a hit lies in.
enum class HitKind { List, Text };

/// One matching line.
struct Hit {
    std::size_t guideIndex = 0; ///< the guide's place in the list searched (0 for one guide)
    std::string file;           ///< the guide's path
    std::int32_t offset = kNoEntry;
    HitKind kind = HitKind::List;
    int line = 0;         ///< 1-based: the item's number in a list, the line's number in a text
    std::u16string where; ///< "guide » menu » item", or the guide's title for an entry of no menu
    std::u16string text;  ///< the whole line as shown
    MatchSpan match;      ///< the first match in text
    bool operator==(const Hit&) const = default;
};

/// A line on which the pattern met a limit of the matching engine: whether it matches is not
/// known. The search of its guide ends there.
struct GaveUp {
    std::size_t guideIndex = 0; ///< the guide's place in the list searched (0 for one guide)
    std::string file;           ///< the guide's path
    std::int32_t offset = kNoEntry;
    HitKind kind = HitKind::List;
    int line = 0;         ///< 1-based, as a hit's
    std::u16string where; ///< "guide » menu » item", or the guide's title, as a hit's
    std::string why;      ///< the matching engine's words ("match limit exceeded")
    bool operator==(const GaveUp&) const = default;
};

/// Receives the line a search gave up on.
using GaveUpHandler = std::function<void(GaveUp&&)>;

/// Which entries a search looks at.
struct SearchScope {
    /// Only the lines of lists; texts are passed over.
    bool listsOnly = false;
};

/// One line of an entry as the searches read it.
struct EntryLine {
    HitKind kind = HitKind::List;
    int number = 0; ///< 1-based: the item's number in a list, the line's number in a text
    std::u16string_view text;
};

/// Calls `onLine` for each item of a list or each line of a text, in order, until it returns
/// false; false then.
bool forEachLine(const NgEntry& entry, const std::function<bool(const EntryLine&)>& onLine);

/// Where `entry` of `ng` belongs, as a hit shows it: "guide » menu » item", or the guide's
/// title for an entry of no menu.
std::u16string hitWhere(const NgFile& ng, const NgEntry& entry);

/// Where `ng`'s entry of menu `menu` and item `menuItem` (1-based, 0 for none) belongs, as
/// hitWhere() says it.
std::u16string hitWhere(const NgFile& ng, int menu, int menuItem);

/// Receives an entry of a walk; returning false ends the walk of that guide.
using EntryHandler = std::function<bool(const NgEntry& entry)>;

/// The record a line of StoredGuideSearch::searchLines() lies in.
struct LineRecord {
    std::int32_t offset = kNoEntry;
    int menu = 0;     ///< as NgEntry::menu()
    int menuItem = 0; ///< as NgEntry::menuItem()
};

/// Receives a line of a walk; returning false ends the walk of that guide.
using LineHandler = std::function<bool(const LineRecord& record, const EntryLine& line)>;

/// Searches every entry the walk of the open guide `ng` reaches, each once, in walk order, and
/// calls `onHit` for each matching line. Ends as soon as `stop` is requested; false then. A line
/// that meets a matching limit ends the search of the guide (true still), told to `onGaveUp`.
bool searchGuide(const NgFile& ng, const Matcher& matcher, const SearchScope& scope,
                 std::stop_token stop, const std::function<void(Hit&&)>& onHit,
                 const GaveUpHandler& onGaveUp = {});

/// The search of searchGuide() made on the guide's stored bytes, read once: the walk reads each
/// record's links without decoding it, a fixed pattern is looked for in the stored bytes first
/// (StoredNeedle), and only the records that may hold a match are decoded; in a lists-only
/// search no text is decoded. The hits are the same, in the same order. Prepared once for many
/// guides read in one code page.
class StoredGuideSearch final {
public:
    /// A search with `matcher`, which must outlive it, in guides read through `codePage` (code
    /// page 437 when null). Of a guide whose file is mapped it holds about a window of bytes in
    /// memory at a time (`resident`: ResidentWindow's limits).
    StoredGuideSearch(const Matcher& matcher, const SearchScope& scope,
                      const CodePageTable* codePage, const ResidentLimits& resident = {});

    /// Searches the open guide `ng` whose file holds `file`; false when `stop` ended it. A line
    /// that meets a matching limit ends the search (true still), told to `onGaveUp`.
    bool search(const NgFile& ng, Bytes file, std::stop_token stop,
                const std::function<void(Hit&&)>& onHit, const GaveUpHandler& onGaveUp = {}) const;

    /// The walk of search() that hands on, in walk order, each entry of the scope that may hold
    /// a match (a list, or a text unless lists only), decoded; the caller matches its lines.
    /// Ends when `onEntry` returns false; false when `stop` ended it.
    bool searchEntries(const NgFile& ng, Bytes file, std::stop_token stop,
                       const EntryHandler& onEntry) const;

    /// The walk of searchEntries() that decodes only the lines that may hold a match and hands
    /// each on to `onLine`, in order, with its number in its entry; an entry whose lines cannot
    /// be told apart so (the pattern has no character to look for, or the record lies outside
    /// `file`) goes to `onEntry` whole. Every line that matches is handed on, once, in the order
    /// of searchEntries(); lines that do not may be too. Ends when a handler returns false.
    bool searchLines(const NgFile& ng, Bytes file, std::stop_token stop,
                     const EntryHandler& onEntry, const LineHandler& onLine) const;

    /// The needles the records and lines of a walk are filtered by, with what they may show of
    /// one guide's escapes.
    struct Filter {
        const StoredNeedle* needle = nullptr; ///< none: every record is looked at
        StoredNeedle::GuideEscapes escapes;
        /// For a regular expression: one of the characters a match starts with, if known.
        const StoredNeedle* start = nullptr;
        StoredNeedle::GuideEscapes startEscapes;
        /// False only when no line of `record` can match.
        bool mayMatch(const RecordLayout& record) const;
        /// False only when the string `stored` (its terminator left out) cannot hold a match;
        /// `plain` when it holds no caret and no blank run.
        bool mayHold(Bytes stored, bool plain) const;
    };

    /// The order of a walk, found from the records' links alone: the records a walk reaches, to
    /// be searched in pieces side by side (searchPiece()).
    struct Walk {
        std::vector<std::int32_t> offsets; ///< in walk order
        Filter filter;                     ///< what the records and lines are filtered by
        bool lines = false;                ///< lines are handed on, not entries
        ResidentLimits pieceLimits;        ///< the window of each piece searched side by side
        std::size_t sideBySide = 1;        ///< how many pieces may be searched at once
    };
    /// The walk of `ng`, whose file holds `file`, as searchLines() makes it, or as walkEntries()
    /// does with `everyEntry`, for `sideBySide` pieces searched at once (each holds that share
    /// of the resident window). Empty when no record can match.
    Walk walkOrder(const NgFile& ng, Bytes file, bool everyEntry, std::stop_token stop,
                   std::size_t sideBySide = 1) const;
    /// The search of the records at [from, to) of walk.offsets, as the walk's maker does it;
    /// false when `stop` ended it.
    bool searchPiece(const NgFile& ng, Bytes file, const Walk& walk, std::size_t from,
                     std::size_t to, std::stop_token stop, const EntryHandler& onEntry,
                     const LineHandler& onLine) const;

    /// True when no record of `file`, the whole stored bytes of a guide, can hold a match: a
    /// search of the guide would find nothing. False when that cannot be told without reading
    /// its records.
    bool holdsNoMatch(Bytes file) const;
    /// True when the records that may match are told apart in the same way as `other` tells
    /// them (the needles of both read the pattern alike): as for a search of the same pattern
    /// in another code page whose characters it matches are stored alike.
    bool filtersAlike(const StoredGuideSearch& other) const {
        return m_needle == other.m_needle && m_startNeedle == other.m_startNeedle;
    }

    /// The walk of searchEntries() that hands on every entry of the scope, whether its lines
    /// may match or not (for a search of the lines that do not match).
    bool walkEntries(const NgFile& ng, Bytes file, std::stop_token stop,
                     const EntryHandler& onEntry) const;

private:
    // The filter of the guide whose file holds `file`: none unless `filtered`; the bytes its
    // scans read are told to `window`.
    Filter filterOf(Bytes file, bool filtered, ResidentWindow* window) const;
    // True when `filter` tells that no record of `file`, the bytes `ng` holds, can match.
    static bool holdsNoMatch(const NgFile& ng, Bytes file, const Filter& filter);
    // The walk of the three above, filtered unless `filtered` is false, its lines handed to
    // `onLine` when that is set.
    bool walk(const NgFile& ng, Bytes file, std::stop_token stop, bool filtered,
              const EntryHandler& onEntry, const LineHandler* onLine = nullptr) const;
    // Looks at the record at `offset`, whose layout `record` is read (null when `file` lacks
    // it) as a walk does; `links` (when set) takes the offsets it leads to, and `window` (when
    // set) is told the record was read. What the handler returned.
    bool visit(const NgFile& ng, std::int32_t offset, const RecordLayout* record,
               const Filter& filter, const EntryHandler& onEntry, const LineHandler* onLine,
               std::vector<std::int32_t>* links, ResidentWindow* window) const;
    // Hands the lines of `record` that `filter` lets through to `onLine`; false when it
    // returned false.
    bool recordLines(const NgFile& ng, const RecordLayout& record, std::int32_t offset,
                     const Filter& filter, const LineHandler& onLine) const;

    const Matcher& m_matcher;
    SearchScope m_scope;
    ResidentLimits m_resident;
    std::optional<StoredNeedle> m_needle;
    // For a regular expression: one of the characters a match starts with, which a string
    // without escapes must hold besides m_needle's.
    std::optional<StoredNeedle> m_startNeedle;
};

} // namespace quillo
