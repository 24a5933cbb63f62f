// Settings files that once broke the readers and writers of the list sections under fuzzing:
// each section read, written back and read again is what it was.
#include "settings/bookmarks.h"
#include "settings/library_folders.h"
#include "settings/window_sessions.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quillo {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Puts each .ini file of the test data folder through a read, a write and a second read of its
// library folders, windows and bookmarks. The files are sorted because a directory gives its
// entries in no fixed order. The second read goes through a new Settings object, so it shows what
// reached the disk. Bookmarks are written back by moving one up.
std::vector<fs::path> settingsFiles() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(QUILLO_TEST_DATA))
        if (e.path().extension() == ".ini") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FuzzRegression, ListSectionsReadBackAsTheyWereWritten) {
#ifdef _WIN32
    GTEST_SKIP() << kPosixPathCases;
#endif
    const std::vector<fs::path> files = settingsFiles();
    // Without this check an empty folder would pass with nothing tested.
    ASSERT_FALSE(files.empty()) << "no settings files in " << QUILLO_TEST_DATA;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        // The writes below go to this copy, so the test data stays as it is.
        writeText(path, readText(file.string()).value());
        // Relative folders are taken from the current folder, the same for the two reads.
        const ScopedCurrentFolder here(dir.path(""));
        Settings settings(path);

        const std::vector<std::string> folders = libraryFolders(settings);
        setLibraryFolders(settings, folders);
        EXPECT_EQ(libraryFolders(Settings(path)), folders);

        for (const char* guide : {"/g/a.ng", "/g/b.ng"}) {
            const std::vector<StoredWindow> windows = storedWindows(settings, guide);
            storeWindows(settings, guide, windows);
            EXPECT_EQ(storedWindows(Settings(path), guide), windows) << guide;
        }

        const std::vector<Bookmark> marks = bookmarks(settings);
        if (marks.empty()) continue;
        const BookmarkId last = bookmarkId(marks.back());
        std::vector<Bookmark> expected = marks;
        // Bookmarks may share an id, and the move is expected to take the first that matches. In
        // a, b, c the last moves up to give a, c, b; in a, b, a the match is already in front and
        // the order stays.
        const auto first = std::find_if(expected.begin(), expected.end(),
                                        [&](const Bookmark& b) { return bookmarkId(b) == last; });
        if (first != expected.begin()) std::iter_swap(first - 1, first);
        // Done is expected even when the bookmark is already first.
        EXPECT_EQ(moveBookmarkUp(settings, last), BookmarkChange::Done);
        EXPECT_EQ(bookmarks(Settings(path)), expected);
    }
}

} // namespace
} // namespace quillo
