// Feeds arbitrary bytes as the settings file to the readers and writers of its list sections:
// bookmarks, library folders, the stored windows. What is read and written back reads again as
// it was (read, write, read is a fixed point), a change of one bookmark leaves the others as
// they were, and nothing crashes.

#include "fuzz_file.h"
#include "settings/bookmarks.h"
#include "settings/library_folders.h"
#include "settings/settings.h"
#include "settings/window_sessions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace quillo;

namespace {

// The guides the seeds and the dictionary name windows of.
constexpr const char* kGuides[] = {"/g/a.ng", "/g/b.ng"};

void checkBookmarks(Settings& settings) {
    const std::vector<Bookmark> before = bookmarks(settings);
    if (before.empty()) {
        FUZZ_CHECK(addBookmark(settings, {"/g/new.ng", "T", 378, "W", BookmarkKind::List, 1,
                                          "n"}) == BookmarkChange::Done);
        FUZZ_CHECK(bookmarks(settings).size() == 1);
        return;
    }
    // Moving the last one up swaps it with the one before the first of its guide and entry.
    const BookmarkId last = bookmarkId(before.back());
    std::vector<Bookmark> expected = before;
    const auto first = std::find_if(expected.begin(), expected.end(),
                                    [&](const Bookmark& b) { return bookmarkId(b) == last; });
    if (first != expected.begin()) std::iter_swap(first - 1, first);
    FUZZ_CHECK(moveBookmarkUp(settings, last) == BookmarkChange::Done);
    FUZZ_CHECK(bookmarks(settings) == expected);
    // A rename changes that one only (its texts shortened where its line needs it), or is
    // refused and changes nothing.
    const std::vector<Bookmark> moved = bookmarks(settings);
    const BookmarkChange renamed = renameBookmark(settings, last, "renamed");
    std::vector<Bookmark> after = bookmarks(settings);
    FUZZ_CHECK(after.size() == moved.size());
    FUZZ_CHECK(renamed == BookmarkChange::Done || renamed == BookmarkChange::Unstorable);
    // The first of that guide and entry is the one renamed.
    const auto firstOfLast = static_cast<std::size_t>(
        std::find_if(moved.begin(), moved.end(),
                     [&](const Bookmark& b) { return bookmarkId(b) == last; }) -
        moved.begin());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (renamed == BookmarkChange::Done && i == firstOfLast) {
            const Bookmark& b = after[i];
            FUZZ_CHECK(b.kind == moved[i].kind && b.position == moved[i].position &&
                       std::string_view("renamed").starts_with(b.name));
            continue;
        }
        FUZZ_CHECK(after[i] == moved[i]);
    }
    FUZZ_CHECK(removeBookmark(settings, last) == BookmarkChange::Done);
    FUZZ_CHECK(bookmarks(settings).size() == before.size() - 1);
}

void checkLibraryFolders(Settings& settings) {
    const std::vector<std::string> folders = libraryFolders(settings);
    setLibraryFolders(settings, folders);
    FUZZ_CHECK(libraryFolders(settings) == folders);
}

void checkWindows(Settings& settings) {
    std::vector<std::vector<StoredWindow>> before;
    for (const char* guide : kGuides)
        before.push_back(storedWindows(settings, guide));
    for (const std::vector<StoredWindow>& windows : before)
        FUZZ_CHECK(windows.size() <= kMaxStoredWindows);
    // Storing each guide's windows again keeps them, and keeps the other's.
    for (std::size_t i = 0; i < before.size(); ++i) {
        storeWindows(settings, kGuides[i], before[i]);
        for (std::size_t j = 0; j < before.size(); ++j)
            FUZZ_CHECK(storedWindows(settings, kGuides[j]) == before[j]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::runFilePath("QUILLO.INI");
    fuzz::writeBytes(path, text);
    {
        Settings settings(path);
        checkWindows(settings);
        checkLibraryFolders(settings);
        checkBookmarks(settings);
    }
    // What was written, read by a fresh reader.
    Settings again(path);
    checkWindows(again);
    return 0;
}
