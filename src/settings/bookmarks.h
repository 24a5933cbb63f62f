// Bookmarks across guides, kept in a list section of the settings file.
#pragma once

#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// The section that holds the bookmarks, one key "Bookmark1" to "BookmarkN" each.
inline constexpr std::string_view kBookmarksSection = "Bookmarks";

/// What kind of window a bookmark's entry is shown in.
enum class BookmarkKind { List, Text };

/// An entry of a guide kept to come back to: where it is, how it was shown and what it is called.
struct Bookmark {
    std::string guidePath;  ///< absolute, as the file system names it
    std::string guideTitle; ///< UTF-8
    std::int32_t offset = 0;
    std::string where; ///< "guide » menu » item", UTF-8
    BookmarkKind kind = BookmarkKind::List;
    int position = 1; ///< the current line (list, 1-based) or the caret (text, 0-based)
    std::string name; ///< UTF-8
    bool operator==(const Bookmark&) const = default;
};

/// The stored line of `bookmark`: its fields in the order of the struct, the kind as "list" or
/// "text", each followed by '|'. Within a field a backslash is written "\\", a '|' "\|", a
/// blank at either end of the field "\s" and every control byte "\xHH" (two hexadecimal digits);
/// every other byte, UTF-8 included, is written as it is.
std::string bookmarkLine(const Bookmark& bookmark);

/// The bookmark a stored line holds, or nothing when the line is not one bookmarkLine() makes:
/// a field missing, an unknown escape or kind, a number that is no number (or an offset that is
/// not positive), or a line cut short.
std::optional<Bookmark> parseBookmarkLine(std::string_view line);

/// The stored bookmarks in the order of their numbers (the order of the file for equal ones). A
/// key that is not "Bookmark" followed by a number (in any case) and a line that cannot be read
/// are passed over; the others are still read. Nothing is written.
std::vector<Bookmark> bookmarks(const Settings& settings);

/// What names a bookmark while others add, move and remove theirs: its guide's path as stored
/// and its entry's offset, which no two bookmarks share.
struct BookmarkId {
    std::string guidePath;
    std::int32_t offset = 0;
    bool operator==(const BookmarkId&) const = default;
};

BookmarkId bookmarkId(const Bookmark& bookmark);

/// How a change of the bookmarks went.
enum class BookmarkChange {
    Done,         ///< stored (or there was nothing to do, as moving the first one up)
    AlreadyThere, ///< addBookmark(): a bookmark of the same guide and entry is stored already
    Gone,         ///< the bookmark to change is no longer stored (another Quillo removed it)
    Unstorable,   ///< the settings file cannot keep it so that it reads back (its guide's path
                  ///< is too long, say)
};

/// Each change below reads the stored list, changes it and writes it back under the settings
/// file's lock, so that what another Quillo changes at the same time is kept. A bookmark that
/// is not changed keeps its stored line byte for byte.

/// Adds `bookmark` at the end, its guide's path made absolute; nothing is written when a
/// bookmark of the same guide path and offset is there already, or when its line would not
/// read back as it is. Its texts are shortened, by whole characters, as far as its line needs to
/// fit what the settings file keeps (kMaxIniValueLength): where it belongs first, then the
/// guide's title, then the name.
BookmarkChange addBookmark(Settings& settings, Bookmark bookmark);
/// Gives the bookmark `id` the name `name`, shortened as addBookmark() shortens.
BookmarkChange renameBookmark(Settings& settings, const BookmarkId& id, std::string name);
/// Swaps the bookmark `id` with the one before (after) it; nothing at either end of the list.
BookmarkChange moveBookmarkUp(Settings& settings, const BookmarkId& id);
BookmarkChange moveBookmarkDown(Settings& settings, const BookmarkId& id);
/// Removes the bookmark `id`.
BookmarkChange removeBookmark(Settings& settings, const BookmarkId& id);

/// The bookmarks as a script reads them: one line each, its fields separated by tabs: number
/// (1-based), guide path, offset, kind ("list" or "text"), line or caret, where, name. A tab or
/// line break within a field is shown as a blank, a backslash as "\\" and every other control
/// character (C0, DEL and C1, which a terminal would obey) as "\xHH", its bytes in hexadecimal.
std::string bookmarkListing(const std::vector<Bookmark>& list);

} // namespace quillo
