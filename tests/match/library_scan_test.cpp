// Reading the library's folders: subfolders, link loops, unreadable folders, files that are
// guides whatever their names.
#include "guide-writer/guide_writer.h"
#include "match/library_scan.h"
#include "support/file_cases.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillo {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The bytes of a small guide with one text. The title is what tells the guides apart in the
// results.
std::vector<std::uint8_t> guideTitled(const std::string& title) {
    GuideWriter w;
    w.title = title;
    w.addLong({"x"});
    return w.build();
}

// Folders and files are recognised by what they are, not by the path that leads to them, so each
// comes once, under the first path that reaches it in name order.
TEST(LibraryScan, FindsGuidesByMagicInSubfoldersAndPassesOverLoops) {
    TempDir dir;
    const fs::path root = dir.path("library");
    fs::create_directories(root / "sub" / "deeper");
    fs::create_directories(root / "empty");
    writeFile((root / "b.ng").string(), guideTitled("  Second  "));
    writeFile((root / "a.txt").string(), guideTitled("First"));
    writeFile((root / "sub" / "deeper" / "GUIDE").string(), guideTitled("Deep"));
    // Named like a guide but with other contents, as the next file is, which holds a single byte.
    // Both must be missing from the guides, while a.txt and GUIDE are found without the usual
    // ending.
    writeFile((root / "sub" / "notes.ng").string(), {'N', 'o', 't', ' ', 'a', ' ', 'g'});
    writeFile((root / "sub" / "short.ng").string(), {'N'});
    // A link back up, a second way into a folder, a second name of a file, a dangling link.
    fs::create_directory_symlink(root, root / "sub" / "loop");
    // "again" sorts before "sub", so the deeper folder is entered through this link first and
    // passed over later at its real place. That is why "Deep" is expected under again/GUIDE.
    fs::create_directory_symlink(root / "sub" / "deeper", root / "again");
    fs::create_symlink(root / "b.ng", root / "c.ng");
    fs::create_symlink(root / "gone", root / "dangling");

    // The root is given twice, and its guides must still be listed once.
    const auto guides = scanLibrary({root.string(), root.string()});
    const std::vector<LibraryGuide> expected = {
        {(root / "a.txt").string(), u"First"},
        {(root / "again" / "GUIDE").string(), u"Deep"},
        {(root / "b.ng").string(), u"Second"},
    };
    EXPECT_EQ(guides, expected);

    // Handed on unopened, every regular file comes in the same order, guide or not, each once.
    std::vector<std::string> files;
    LibraryWalkHandlers handlers;
    handlers.onFile = [&files](std::string&& path) { files.push_back(std::move(path)); };
    // With onFile set, files go there unopened, so a call of this handler is an error.
    handlers.onGuide = [](LibraryGuide&& guide) { ADD_FAILURE() << guide.path; };
    walkLibrary(
        {root.string()}, [](const std::string&) { return nullptr; }, {}, handlers);
    // The two files that are no guides appear here because nothing looks inside them. c.ng is left
    // out as a second name of b.ng, and the dangling link is no regular file.
    const std::vector<std::string> expectedFiles = {
        (root / "a.txt").string(), (root / "again" / "GUIDE").string(), (root / "b.ng").string(),
        (root / "sub" / "notes.ng").string(), (root / "sub" / "short.ng").string()};
    EXPECT_EQ(files, expectedFiles);
}

TEST(LibraryScan, MissingFoldersAndFilesGiveNothing) {
    TempDir dir;
    const std::string file = dir.write("one.ng", guideTitled("One"));
    // The second path is a real guide, but the scan takes folders only, so a file given in a
    // folder's place yields nothing.
    EXPECT_TRUE(scanLibrary({dir.path("missing"), file}).empty());
    EXPECT_TRUE(scanLibrary({}).empty());
}

TEST(LibraryScan, UnreadableFoldersArePassedOver) {
    // Root may read a folder whatever its permissions, so "Hidden" would be found and the count
    // below would be wrong.
    if (permissionsDoNotApply()) GTEST_SKIP() << "permissions do not apply to root";
    TempDir dir;
    const fs::path root = dir.path("library");
    fs::create_directories(root / "closed");
    writeFile((root / "closed" / "hidden.ng").string(), guideTitled("Hidden"));
    writeFile((root / "open.ng").string(), guideTitled("Open"));
    fs::permissions(root / "closed", fs::perms::none);
    const auto guides = scanLibrary({root.string()});
    // The rights are given back before the ASSERT, which may leave the test at once. A folder
    // without them cannot be emptied when the temporary directory is removed.
    fs::permissions(root / "closed", fs::perms::owner_all);
    ASSERT_EQ(guides.size(), 1U);
    EXPECT_EQ(guides[0].title, u"Open");
}

TEST(LibraryScan, AStopEndsTheScanWithTheGuidesFoundSoFar) {
    TempDir dir;
    const fs::path root = dir.path("library");
    fs::create_directories(root / "sub");
    for (const char* name : {"a.ng", "b.ng", "sub/c.ng"})
        writeFile((root / name).string(), guideTitled(name));
    std::stop_source running;
    // A token that could stop but does not changes nothing: all three guides are found. This shows
    // that the empty result below comes from the stop itself.
    EXPECT_EQ(scanLibrary({root.string()}, nullptr, running.get_token()).size(), 3U);
    std::stop_source stopped;
    stopped.request_stop();
    // The stop was requested before the scan began, so the guides found so far are none.
    EXPECT_TRUE(scanLibrary({root.string()}, nullptr, stopped.get_token()).empty());
}

} // namespace
} // namespace quillo
