// The recently used guides: newest first, no copies, at most six, kept in section "Files".
#include "settings/mru_list.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using namespace testing;
using List = std::vector<std::string>;

// Drives MruList through a Settings object on an INI file in a temporary folder, and checks the
// items returned as well as the exact text of the file. The list is kept in numbered keys, with
// the newest path under 1, and keys that are missing get written as empty ones. The file is the
// shared state: two lists of different sections, and a test writing to it directly, meet there.
TEST(MruList, ReadingAFreshFileCreatesTheKeysEmpty) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    MruList mru(settings);
    EXPECT_EQ(mru.items(), List{});
    EXPECT_EQ(readText(path), "[Files]\n1=\n2=\n3=\n4=\n5=\n6=\n");
}

TEST(MruList, ItemsSkipEmptyKeysAndTrailingBlanks) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    // Key numbers decide the order, not lines, so 1 comes before 2 here. Key 3 holds only blanks
    // and counts as empty, the blank leading key 5 is kept, and key 7 lies beyond the six.
    writeText(path, "[files]\n2=/g/b.ng   \n1=/g/a.ng\n3=   \n5= /g/lead.ng\n7=/g/seven.ng\n");
    Settings settings(path);
    MruList mru(settings);
    EXPECT_EQ(mru.items(), (List{"/g/a.ng", "/g/b.ng", " /g/lead.ng"}));
    // The keys missing are added at the end of the section; the others stay as they were.
    EXPECT_EQ(readText(path),
              "[files]\n2=/g/b.ng   \n1=/g/a.ng\n3=   \n5= /g/lead.ng\n7=/g/seven.ng\n4=\n6=\n");
}

TEST(MruList, AddPutsThePathFirstWithoutCopiesAndKeepsSix) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    // An earlier copy is taken out before the list is cut to six. Adding /1 again to a full list
    // therefore moves it from last to first and loses nothing, while adding /7 drops /1.
    const struct {
        const char* what;
        List added;
        List items;
    } cases[] = {
        {"newest first", {"/g/a", "/g/b", "/g/c"}, {"/g/c", "/g/b", "/g/a"}},
        {"an earlier copy moves up", {"/g/a", "/g/b", "/g/c", "/g/a"}, {"/g/a", "/g/c", "/g/b"}},
        {"the first again changes nothing", {"/g/a", "/g/b", "/g/b"}, {"/g/b", "/g/a"}},
        {"exact comparison", {"/g/A.NG", "/g/a.ng", "/g/a.Ng"}, {"/g/a.Ng", "/g/a.ng", "/g/A.NG"}},
        {"six at most",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         {"/8", "/7", "/6", "/5", "/4", "/3"}},
        {"a copy of the oldest",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/1"},
         {"/1", "/6", "/5", "/4", "/3", "/2"}},
        {"a dropped path comes back",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/1"},
         {"/1", "/7", "/6", "/5", "/4", "/3"}},
        {"empty paths ignored", {"/g/a", "", "/g/b"}, {"/g/b", "/g/a"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        Settings settings(path);
        MruList mru(settings);
        for (const auto& p : c.added)
            mru.add(p);
        EXPECT_EQ(mru.items(), c.items) << c.what;
        // Unused places are expected as empty keys: two items give 1= and 2= with paths, then 3=
        // to 6= with nothing.
        std::string keys = "[Files]\n";
        for (std::size_t i = 0; i < 6; ++i)
            keys += std::to_string(i + 1) + "=" + (i < c.items.size() ? c.items[i] : "") + "\n";
        EXPECT_EQ(readText(path), keys) << c.what;
    }
}

TEST(MruList, OtherSectionsAndSizesShareTheFile) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    writeText(path, "[Misc.]\nBrush=WOOD\n");
    Settings settings(path);
    MruList files(settings);
    MruList recent(settings, "Recent", 2);
    EXPECT_EQ(recent.section(), "Recent");
    EXPECT_EQ(recent.max(), 2);
    // The adds to the two lists are interleaved, so a list that wrote back an outdated state of
    // the file would lose the other's entries.
    files.add("/g/a.ng");
    recent.add("/x");
    recent.add("/y");
    recent.add("/z");
    files.add("/g/b.ng");
    EXPECT_EQ(files.items(), (List{"/g/b.ng", "/g/a.ng"}));
    EXPECT_EQ(recent.items(), (List{"/z", "/y"}));
    // A size of 2 gives just two keys, and /x has dropped out. New sections follow the existing
    // one in the order of their first use.
    EXPECT_EQ(readText(path), "[Misc.]\nBrush=WOOD\n"
                              "\n[Files]\n1=/g/b.ng\n2=/g/a.ng\n3=\n4=\n5=\n6=\n"
                              "\n[Recent]\n1=/z\n2=/y\n");
}

TEST(MruList, SeesChangesMadeByOthers) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    MruList mru(settings);
    mru.add("/g/a.ng");
    // Replaces the file behind the list's back. The next add has to start from this text: /g/a.ng
    // moves from second to first and /g/x.ng stays. Working from the remembered list, where
    // /g/a.ng was already first, would lose /g/x.ng.
    writeText(path, "[Files]\n1=/g/x.ng\n2=/g/a.ng\n");
    mru.add("/g/a.ng");
    EXPECT_EQ(mru.items(), (List{"/g/a.ng", "/g/x.ng"}));
}

} // namespace
} // namespace quillo
