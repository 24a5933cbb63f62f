// Whether a bookmark still leads to its entry.
#pragma once

#include "settings/bookmarks.h"

namespace quillo {

/// What a bookmark leads to now.
enum class BookmarkState {
    Readable,     ///< its guide opens and holds an entry of its kind at its offset
    GuideMissing, ///< its guide cannot be opened as a guide (missing, unreadable, no guide)
    EntryGone,    ///< its guide holds no record of the bookmark's kind at its offset
};

/// Opens the bookmark's guide and reads the record at its offset to tell.
BookmarkState bookmarkState(const Bookmark& bookmark);

} // namespace quillo
