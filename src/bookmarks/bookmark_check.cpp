/*
 * Asks NgFile for the guide on each call and keeps no result.
 */
#include "bookmarks/bookmark_check.h"

#include "guide/ng_file.h"

namespace quillo {

BookmarkState bookmarkState(const Bookmark& bookmark) {
    const NgFile guide = NgFile::opened(bookmark.guidePath);
    if (guide.error()) return BookmarkState::GuideMissing;
    const NgEntry entry = guide.entryAt(bookmark.offset);
    // A short entry belongs to the List kind; either one without the other counts as gone.
    if (!entry.isRecord() || entry.isShort() != (bookmark.kind == BookmarkKind::List))
        return BookmarkState::EntryGone;
    return BookmarkState::Readable;
}

} // namespace quillo
