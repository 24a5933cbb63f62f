// Every line of one guide that a pattern matches.
#pragma once

#include "guide/ng_file.h"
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

/// Receives an entry of a walk; returning false ends the walk of that guide.
using EntryHandler = std::function<bool(const NgEntry& entry)>;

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

    /// The walk of searchEntries() that hands on every entry of the scope, whether its lines
    /// may match or not (for a search of the lines that do not match).
    bool walkEntries(const NgFile& ng, Bytes file, std::stop_token stop,
                     const EntryHandler& onEntry) const;

private:
    // The walk of the two above, filtered by the needle when `needle` is set.
    bool walk(const NgFile& ng, Bytes file, std::stop_token stop, const StoredNeedle* needle,
              const EntryHandler& onEntry) const;

    const Matcher& m_matcher;
    SearchScope m_scope;
    ResidentLimits m_resident;
    std::optional<StoredNeedle> m_needle;
};

} // namespace quillo
