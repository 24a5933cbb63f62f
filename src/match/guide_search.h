// Every line of one guide that a pattern matches.
#pragma once

#include "guide/ng_file.h"
#include "match/matcher.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

namespace quillo {

/// What kind of entry a hit lies in.
enum class HitKind { List, Text };

/// One matching line.
struct Hit {
    std::size_t guide = 0; ///< the guide's place in the list searched (0 for one guide)
    std::string file;      ///< the guide's path
    std::int32_t offset = kNoEntry;
    HitKind kind = HitKind::List;
    int line = 0;         ///< 1-based: the item's number in a list, the line's number in a text
    std::u16string where; ///< "guide » menu » item", or the guide's title for an entry of no menu
    std::u16string text;  ///< the whole line as shown
    MatchSpan match;      ///< the first match in text
    bool operator==(const Hit&) const = default;
};

/// Which entries a search looks at.
struct SearchScope {
    /// Only the lines of lists; texts are passed over.
    bool listsOnly = false;
};

/// Searches every entry the walk of the open guide `ng` reaches, each once, in walk order, and
/// calls `onHit` for each matching line. Ends as soon as `stop` is requested; false then.
bool searchGuide(const NgFile& ng, const Matcher& matcher, const SearchScope& scope,
                 std::stop_token stop, const std::function<void(Hit&&)>& onHit);

} // namespace quillo
