// The windows stored for each guide: read back as they were stored, the guide used last first,
// a bounded number of guides, a damaged section read as far as it can be.
#include "settings/window_sessions.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillo {
namespace {

using namespace testing;
using Windows = std::vector<StoredWindow>;

TEST(WindowSessions, StoredWindowsReadBackAsTheyWereStored) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    TempDir dir;
    Settings settings(dir.path("QUILLO.INI"));
    // The titles hold what a line of the file could lose or misread: double and trailing blanks, a
    // tab, "=", "%", bytes beyond ASCII, and "%41", which must not come back as "A". An empty
    // title and a negative position have to survive as well.
    const Windows a = {
        {StoredWindowKind::List, 1234, 7, 10, 20, 300, 200, StoredWindowState::Normal, "A > B"},
        {StoredWindowKind::Text, 99, 42, -5, 0, 640, 480, StoredWindowState::Maximized,
         "Say  hi  "},
        {StoredWindowKind::Text, 0, 1, 1, 2, 3, 4, StoredWindowState::Minimized,
         "100% = \t tab, \xC3\xA9t\xC3\xA9 %41"},
        {StoredWindowKind::List, 5, 1, 0, 0, 320, 200, StoredWindowState::Normal, ""},
    };
    const Windows b = {
        {StoredWindowKind::List, 8, 2, 0, 0, 320, 200, StoredWindowState::Normal, "b"}};
    // The order matters: b is stored last and so must stand before a in the file.
    storeWindows(settings, "/g/a.ng", a);
    storeWindows(settings, "/g/b.ng", b);
    EXPECT_EQ(storedWindows(settings, "/g/a.ng"), a);
    EXPECT_EQ(storedWindows(settings, "/g/b.ng"), b);
    // Paths are told apart by case, and read as they are stored, from another folder too.
    EXPECT_EQ(storedWindows(settings, "/g/A.ng"), Windows());
    // The path is simplified before it is compared, so "/g/x/../a.ng" finds what was stored for
    // "/g/a.ng".
    EXPECT_EQ(storedWindows(settings, "/g/x/../a.ng"), a);
    EXPECT_EQ(storedWindows(Settings(dir.path("QUILLO.INI")), "/g/a.ng"), a);

    const std::string text = *readText(dir.path("QUILLO.INI"));
    // A smaller position means nearer the top, where the guide stored last belongs.
    EXPECT_LT(text.find("Guide=/g/b.ng"), text.find("Guide=/g/a.ng")) << text;
    // Storing a guide again replaces its windows and makes it the one used last; no window
    // removes it.
    storeWindows(settings, "/g/a.ng", b);
    EXPECT_EQ(storedWindows(settings, "/g/a.ng"), b);
    const std::string again = *readText(dir.path("QUILLO.INI"));
    EXPECT_LT(again.find("Guide=/g/a.ng"), again.find("Guide=/g/b.ng")) << again;
    // An empty list is the way to remove a guide: its Guide line goes too, and the other guides
    // stay.
    storeWindows(settings, "/g/a.ng", {});
    EXPECT_EQ(storedWindows(settings, "/g/a.ng"), Windows());
    EXPECT_EQ(readText(dir.path("QUILLO.INI"))->find("/g/a.ng"), std::string::npos);
    EXPECT_EQ(storedWindows(settings, "/g/b.ng"), b);
}

TEST(WindowSessions, OnlyTheGuidesUsedLastAreKept) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    TempDir dir;
    Settings settings(dir.path("QUILLO.INI"));
    const Windows one = {
        {StoredWindowKind::List, 8, 2, 0, 0, 320, 200, StoredWindowState::Normal, "x"}};
    // Stores one guide more than the limit, because the loop includes kMaxGuidesWithWindows
    // itself. Guide 0 is the oldest and is the one dropped.
    for (int i = 0; i <= kMaxGuidesWithWindows; ++i)
        storeWindows(settings, "/g/" + std::to_string(i) + ".ng", one);
    EXPECT_EQ(storedWindows(settings, "/g/0.ng"), Windows());
    for (int i = 1; i <= kMaxGuidesWithWindows; ++i)
        EXPECT_EQ(storedWindows(settings, "/g/" + std::to_string(i) + ".ng"), one) << i;

    // A section written by hand with more guides: those beyond are not read, as the next write
    // drops them.
    std::string file = "[Open windows]\n";
    // Here guide 0 is at the top of the file and so counts as used last. It is the guide with the
    // highest number that falls beyond the limit, the reverse of the loop above.
    for (int i = 0; i <= kMaxGuidesWithWindows; ++i)
        file += "Guide=/g/" + std::to_string(i) + ".ng\nWindow=list 8 2 0 0 320 200 normal x\n";
    writeText(dir.path("QUILLO.INI"), file);
    EXPECT_EQ(storedWindows(settings, "/g/0.ng"), one);
    EXPECT_EQ(storedWindows(settings, "/g/" + std::to_string(kMaxGuidesWithWindows) + ".ng"),
              Windows());
}

// However many windows were open or written by hand, the kMaxStoredWindows in front are
// stored and read, in their order; storing another guide trims the file to them.
TEST(WindowSessions, StoredAndReadWindowsAreCapped) {
#ifdef _WIN32
    GTEST_SKIP() << kPosixPathCases;
#endif
    // Offset, position and title all come from i, so a window that is missing or out of order
    // shows in the comparison.
    const auto window = [](int i) {
        return StoredWindow{
            StoredWindowKind::List, 100 + i, 1, i, i, 320, 200, StoredWindowState::Normal,
            "w" + std::to_string(i)};
    };
    Windows many;
    for (int i = 0; i < 200; ++i)
        many.push_back(window(i));
    // The windows in front are at the end of the list, so the cap drops from the beginning. This
    // needs kMaxStoredWindows to be at most 200, or the iterator would point before the list.
    const Windows front(many.end() - kMaxStoredWindows, many.end());
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    storeWindows(settings, "/g/a.ng", many);
    EXPECT_EQ(storedWindows(settings, "/g/a.ng"), front);

    std::string file = "[Open windows]\nGuide=/g/b.ng\n";
    // Offsets run from 100 to 5099. Writing the file directly gets round the cap on storing, so
    // this checks the cap on reading.
    for (int i = 0; i < 5000; ++i)
        file += "Window=list " + std::to_string(100 + i) + " 1 0 0 320 200 normal w\n";
    writeText(path, file);
    const Windows read = storedWindows(settings, "/g/b.ng");
    ASSERT_EQ(read.size(), kMaxStoredWindows);
    // The last kMaxStoredWindows lines are the ones kept, so the first offset read is 5100 less
    // that number and the last is 5099.
    EXPECT_EQ(read.front().offset, 100 + 5000 - static_cast<int>(kMaxStoredWindows));
    EXPECT_EQ(read.back().offset, 100 + 4999);
    // Stores a different guide on purpose: the whole section is written anew, which cuts the
    // windows of b in the file down to those that were read.
    storeWindows(settings, "/g/a.ng", {window(1)});
    EXPECT_EQ(storedWindows(settings, "/g/b.ng"), read);
    const std::string text = readText(path).value_or("");
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
              kMaxStoredWindows + 4) // a's guide and window, b's guide, the header
        << text.size();
}

TEST(WindowSessions, ADamagedSectionLosesOnlyTheLinesItCannotRead) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    TempDir dir;
    // Each title says what is special about its line. The first window has no guide above it and
    // belongs to none. A line that cannot be read is skipped by itself, without ending the guide
    // it stands under.
    writeText(dir.path("QUILLO.INI"), "[Open windows]\n"
                                      "Window=list 1 1 0 0 320 200 normal before any guide\n"
                                      "Guide=/g/a.ng\n"
                                      "Window=list 10 3 4 5 320 200 normal good\n"
                                      "Window=page 10 3 4 5 320 200 normal unknown kind\n"
                                      "Window=text 10 3 4 5 320 normal too few numbers\n"
                                      "Window=text x 3 4 5 320 200 normal not a number\n"
                                      "Window=text 10 3 4 5 320 200 hidden unknown state\n"
                                      "Window=text -1 3 4 5 320 200 normal negative offset\n"
                                      "Window=text 10 3 4 5 0 200 normal no width\n"
                                      "Other=text 10 3 4 5 320 200 normal another key\n"
                                      "not a line\n"
                                      "window=TEXT 10 3 4 5 320 200 normal kind in capitals\n"
                                      "WINDOW=text 20 9 1 2 330 210 minimized also%20good%\n"
                                      "Guide=/g/b.ng\n"
                                      "Window=list 30 1 0 0 320 200 normal of b\n");
    const Settings settings(dir.path("QUILLO.INI"));
    // The key may be in any case, as "WINDOW" shows, but the kind may not: "TEXT" is dropped. In
    // the title %20 becomes a blank, while the "%" at the end, with no digits after it, stays as
    // it is.
    EXPECT_EQ(
        storedWindows(settings, "/g/a.ng"),
        Windows({{StoredWindowKind::List, 10, 3, 4, 5, 320, 200, StoredWindowState::Normal, "good"},
                 {StoredWindowKind::Text, 20, 9, 1, 2, 330, 210, StoredWindowState::Minimized,
                  "also good%"}}));
    // The damage under the first guide does not carry over to the next.
    EXPECT_EQ(storedWindows(settings, "/g/b.ng").size(), 1u);
    // An empty path finds nothing, not even the window that stands before any guide.
    EXPECT_EQ(storedWindows(settings, ""), Windows());
}

} // namespace
} // namespace quillo
