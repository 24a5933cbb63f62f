// The folder listing of the open dialog, on real temporary folders.
#include "select/listing.h"
#include "select_helpers.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace quillo::select {
namespace {

using namespace quillo::testing;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Plain text with the name of a guide: such a file is still listed, but its description is empty.
const std::vector<std::uint8_t> kJunk = {'n', 'o', 't', ' ', 'a', ' ', 'g', 'u', 'i', 'd', 'e'};

// Guides come before help files, and within each group case does not count, so d.hlp stands before
// E.HLP. Names that start with a dot are left out, as are other extensions and a bare "ng".
TEST(Files, GuidesThenHelpFilesEachByNameWithoutRegardToCase) {
    TempDir tmp;
    Settings settings(tmp.path("QUILLO.INI"));
    const std::string dir = makeFolder(tmp, "guides");
    // Every file gets the same guide bytes, even notes.txt and the help files, so the name alone
    // can decide what is listed.
    for (const char* name : {"b.NG", "a.ng", "C.Ng", "E.HLP", "d.hlp", "notes.txt", "x.ngx", "ng",
                             ".hidden.ng", ".hidden.hlp"})
        tmp.write(std::string("guides/") + name, guideTitled("T"));
    // A folder whose name ends in .ng must not be taken for a guide.
    makeFolder(tmp, "guides/folder.ng");

    EXPECT_EQ(listedFiles(dir, false), (Lines{"a.ng", "b.NG", "C.Ng"}));
    EXPECT_EQ(listedFiles(dir, true), (Lines{"a.ng", "b.NG", "C.Ng", "d.hlp", "E.HLP"}));
    // The separator is added when the folder is named without it.
    EXPECT_EQ(listedFiles(tmp.path("guides"), true), listedFiles(dir, true));
    // One description for each of the five listed files, including the help files that hold no
    // help title.
    EXPECT_EQ(describeFiles(settings, dir, true, true, "  None").size(), 5u);
}

// A guide without a readable title gives an empty line, while a help file without one falls back
// to its file name, in the case it has on disk. With identify set, help files are marked by ">>",
// before a title and a file name alike; guides get no mark.
TEST(Descriptions, GuideTitlesHelpTitlesAndFilesThatAreNoGuides) {
    TempDir tmp;
    Settings settings(tmp.path("QUILLO.INI"));
    const std::string dir = makeFolder(tmp, "d");
    HelpSpec headerless;
    headerless.at = std::nullopt;
    HelpSpec cut; // the title runs into the end of the file
    cut.size = 620;
    cut.title = "Truncated title";
    cut.terminate = false;
    // Guide titles are read as DOS text, where 0x82 is é, and help titles as Windows text, where é
    // is 0xE9.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool identify;
        std::string line;
    } cases[] = {
        {"clip.ng", guideTitled("Clipper 5.2 Reference"), true, "Clipper 5.2 Reference"},
        {"oem.ng", guideTitled("Caf\x82 \x90l\x8Ave"), true, "Café Élève"},
        {"junk.ng", kJunk, true, ""},
        {"empty.ng", {}, true, ""},
        {"titled.hlp", helpTitled("Help Title"), true, ">>Help Title"},
        {"titled2.hlp", helpTitled("Help Title"), false, "Help Title"},
        {"latin.hlp", helpTitled("Caf\xE9"), true, ">>Café"},
        {"headerless.hlp", makeHelpFile(headerless), true, ">>headerless.hlp"},
        {"Headerless2.HLP", makeHelpFile(headerless), false, "Headerless2.HLP"},
        {"cut.hlp", makeHelpFile(cut), true, ">>cut.hlp"},
        {"zero.hlp", {}, true, ">>zero.hlp"},
    };
    for (const auto& c : cases) {
        // The folder from makeFolder ends in a separator, so tests can join a file name to it
        // directly.
        tmp.write("d/" + std::string(c.name), c.bytes);
        EXPECT_EQ(describe(settings, dir, c.name, c.identify), c.line) << c.name;
    }
}

// The three files hold the same bytes, so a difference in their descriptions can come only from
// the code page stored in the settings.
TEST(Descriptions, GuideTitlesAreInTheCodePageChosenForTheGuide) {
    TempDir tmp;
    Settings settings(tmp.path("QUILLO.INI"));
    const std::string dir = makeFolder(tmp, "d");
    const std::string privet = "\x8F\xE0\xA8\xA2\xA5\xE2"; // "Привет" in 866
    tmp.write("d/ru.ng", guideTitled(privet));
    tmp.write("d/same.ng", guideTitled(privet));
    tmp.write("d/guessed.ng", guideTitled(privet));
    // The code page is stored under the guide's full path, so the path set here has to match the
    // one that describe builds from folder and name.
    settings.setGuideCodePage(dir + "ru.ng", 866);
    settings.setGuideCodePage(dir + "same.ng", 437);
    EXPECT_EQ(describe(settings, dir, "ru.ng", true), "Привет");
    // A code page stored for a guide wins over the guess; without one, the guess is used.
    EXPECT_EQ(describe(settings, dir, "same.ng", true), "Åα¿óÑΓ");
    // Nothing is stored for this guide. The guess from its title bytes settles on Cyrillic, where
    // the same bytes read as 437 give "Åα¿óÑΓ".
    EXPECT_EQ(describe(settings, dir, "guessed.ng", true), "Привет");
}

// The none line belongs to the descriptions, not to the files: the file list stays empty while one
// line is shown. A folder with only help files counts as empty when help files are not asked for.
TEST(Descriptions, NoneLineWhenThereIsNoFileToShow) {
    TempDir tmp;
    Settings settings(tmp.path("QUILLO.INI"));
    const std::string empty = makeFolder(tmp, "empty");
    const std::string helpOnly = makeFolder(tmp, "help");
    tmp.write("help/only.hlp", helpTitled("Only Help"));
    const struct {
        std::string dir;
        bool winHelp;
        Lines files, lines;
    } cases[] = {
        {empty, false, {}, {"  None"}},
        {empty, true, {}, {"  None"}},
        {helpOnly, false, {}, {"  None"}},
        {helpOnly, true, {"only.hlp"}, {">>Only Help"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir + (c.winHelp ? " with help files" : ""));
        EXPECT_EQ(listedFiles(c.dir, c.winHelp), c.files);
        EXPECT_EQ(describeFiles(settings, c.dir, c.winHelp, true, "  None"), c.lines);
        std::vector<Drive> drives{Drive{"[-/-]", "[-/-]"}};
        const FolderListing l =
            listFolder(settings, c.dir, {c.winHelp, true, true, "  None"}, drives);
        EXPECT_EQ(l.shown, c.lines);
        // The none line can be picked like any other, but it has no file behind it, so its path is
        // empty.
        EXPECT_EQ(l.chosenPath(0), c.files.empty() ? "" : c.dir + c.files[0]);
    }
    // The none line is the caller's text, as it stands.
    EXPECT_EQ(describeFiles(settings, empty, true, true, "  Nichts"), (Lines{"  Nichts"}));
}

TEST(Listing, ShownOrderAndEachLineLeadsToItsOwnFile) {
    TempDir tmp;
    Settings settings(tmp.path("QUILLO.INI"));
    const std::string dir = makeFolder(tmp, "g");
    tmp.write("g/a.ng", guideTitled("Zulu"));
    tmp.write("g/b.ng", guideTitled("Same"));
    tmp.write("g/c.ng", guideTitled("Alpha"));
    tmp.write("g/d.ng", guideTitled("Same"));
    tmp.write("g/e.hlp", helpTitled("Mike"));
    tmp.write("g/f.ng", kJunk);
    const struct {
        // The sort compares lines as they are shown, mark included: the empty line of f.ng comes
        // first, and ">>Mike" stands before "Alpha" because '>' sorts ahead of the letters.
        bool alphaSort;
        Lines shown;
        Lines files; // the file of each shown line
    } cases[] = {
        {false,
         {"Zulu", "Same", "Alpha", "Same", "", ">>Mike"},
         {"a.ng", "b.ng", "c.ng", "d.ng", "f.ng", "e.hlp"}},
        // Equal titles keep their folder order, and each still opens its own file.
        {true,
         {"", ">>Mike", "Alpha", "Same", "Same", "Zulu"},
         {"f.ng", "e.hlp", "c.ng", "b.ng", "d.ng", "a.ng"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alphaSort ? "sorted" : "folder order");
        std::vector<Drive> drives{Drive{"[-/-]", "[-/-]"}};
        const FolderListing l =
            listFolder(settings, dir, {true, c.alphaSort, true, "  None"}, drives);
        EXPECT_EQ(l.dir, dir);
        EXPECT_TRUE(l.readable);
        EXPECT_EQ(l.descriptions, (Lines{"Zulu", "Same", "Alpha", "Same", "", ">>Mike"}));
        EXPECT_EQ(l.shown, c.shown);
        // The sizes must agree before the loop; a mismatch ends the test here.
        ASSERT_EQ(l.shownFile.size(), c.files.size());
        for (std::size_t i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(l.chosenPath(static_cast<int>(i)), dir + c.files[i]) << "line " << i;
        // No selection (-1) and a line past the end both give an empty path instead of reading
        // outside the list.
        EXPECT_EQ(l.chosenPath(-1), "");
        EXPECT_EQ(l.chosenPath(static_cast<int>(c.files.size())), "");
    }
}

// Listing opens the files to read their titles, so this checks that it leaves times and size as
// they were.
TEST(Listing, ReadsGuidesWithoutChangingThem) {
    TempDir tmp;
    Settings settings(tmp.path("QUILLO.INI"));
    const std::string dir = makeFolder(tmp, "g");
    const auto bytes = guideTitled("Kept");
    const std::string path = tmp.write("g/kept.ng", bytes);
    const auto help = tmp.write("g/kept.hlp", helpTitled("Kept Help"));
    const auto before = fs::last_write_time(path), helpBefore = fs::last_write_time(help);
    std::vector<Drive> drives{Drive{"[-/-]", "[-/-]"}};
    // Listed twice, so that a change that shows only on a later reading is caught as well.
    for (int i = 0; i < 2; ++i)
        listFolder(settings, dir, {true, true, true, "  None"}, drives);
    EXPECT_EQ(fs::last_write_time(path), before);
    EXPECT_EQ(fs::last_write_time(help), helpBefore);
    EXPECT_EQ(fs::file_size(path), bytes.size());
    // Counts the entries of the folder: still the two files, so no extra file was left beside
    // them. The settings file lies one folder up and does not count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// Subfolders are sorted without regard to case but shown with it. Names that start with a dot and
// plain files are left out, and a link to a folder is listed like a folder.
TEST(Folders, ParentFirstThenSubfoldersSortedWithTheirCase) {
    TempDir tmp;
    Settings settings(tmp.path("QUILLO.INI"));
    const std::string dir = makeFolder(tmp, "top");
    for (const char* name : {"beta", "Alpha", "gamma", "Zeta", "-minus", ".git", ".config"})
        makeFolder(tmp, std::string("top/") + name);
    tmp.write("top/file.ng", guideTitled("T"));
    fs::create_directory_symlink(dir + "beta", dir + "link");

    const Lines folders{"[..]", "[-minus]", "[Alpha]", "[beta]", "[gamma]", "[link]", "[Zeta]"};
    EXPECT_EQ(subfolderEntries(dir), folders);
    // A drive has a name to show and a folder to go to. The two differ for USB, so a listing that
    // took the name for the path would fail below.
    std::vector<Drive> drives{Drive{"/", "/"}, Drive{"USB", "/mnt/usb"}};
    Lines withDrives = folders;
    withDrives.insert(withDrives.end(), {"[-/-]", "[-USB-]"});
    EXPECT_EQ(folderAndDriveEntries(dir, drives), withDrives);
    const FolderListing l = listFolder(settings, dir, {}, drives);
    EXPECT_EQ(l.folders, withDrives);
    // Each line leads where its entry says; a drive to its folder, whatever its name.
    Lines targets;
    // Folder targets come from the entry text by way of movedFolder. The drives' targets are
    // written out, since the text "[-USB-]" does not hold the path /mnt/usb.
    for (std::size_t i = 0; i < folders.size(); ++i)
        targets.push_back(movedFolder(dir, folders[i]));
    targets.insert(targets.end(), {"/", "/mnt/usb/"});
    for (std::size_t i = 0; i < withDrives.size(); ++i)
        EXPECT_EQ(l.folderAt(static_cast<int>(i)), targets[i]) << withDrives[i];
    // A line outside the list leads nowhere, so the folder stays as it is.
    EXPECT_EQ(l.folderAt(-1), dir);
    EXPECT_EQ(l.folderAt(static_cast<int>(withDrives.size())), dir);

    // Every folder entry leads to a folder that exists, under the name it has on disk.
    for (std::size_t i = 1; i < folders.size(); ++i) {
        // The loop starts at 1 to pass over "[..]", whose way back is checked after it.
        const std::string to = movedFolder(dir, folders[i]);
        EXPECT_TRUE(fs::is_directory(to)) << to;
        EXPECT_EQ(folderPath(to), to);
    }
    EXPECT_EQ(movedFolder(movedFolder(dir, "[Alpha]"), "[..]"), dir);

    // The root has no parent, so it gets no "[..]" line; its ordinary subfolders are still listed.
    const Lines atRoot = subfolderEntries("/");
    EXPECT_EQ(std::count(atRoot.begin(), atRoot.end(), "[..]"), 0);
    EXPECT_EQ(std::count(atRoot.begin(), atRoot.end(), "[tmp]"), 1);
}

// Works on the text of folder and entry, so these paths need not exist. Only the outer brackets
// are taken off: "[a]b]" leads to "a]b". A drive needs a dash at both ends, which is why
// "[-minus]" is a folder. Entries that name no folder, such as "[]" or text without brackets,
// leave the folder unchanged, as does "[..]" at the root.
TEST(Moving, WhereEachEntryLeads) {
    const struct {
        std::string dir, entry, to;
    } cases[] = {
        {"/home/user/guides/", "[..]", "/home/user/"},
        {"/home/", "[..]", "/"},
        {"/", "[..]", "/"},
        {"/home/user/", "[Clipper 5]", "/home/user/Clipper 5/"},
        {"/home/user/", "[MiXeD]", "/home/user/MiXeD/"},
        {"/home/user/", "[-minus]", "/home/user/-minus/"},
        {"/home/user/", "[a]b]", "/home/user/a]b/"},
        {"/home/user/", "[-/-]", "/"},
        {"/home/user/", "[-/mnt/Data-]", "/mnt/Data/"},
        {"/home/user/", "[-/media/user/USB STICK-]", "/media/user/USB STICK/"},
        {"/home/user/", "[.]", "/home/user/"},
        {"/home/user/", "[]", "/home/user/"},
        {"/home/user/", "plain", "/home/user/"},
        {"/home/user/", "", "/home/user/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(movedFolder(c.dir, c.entry), c.to) << c.dir << " " << c.entry;
}

// A folder path comes out absolute, with "." and ".." resolved, doubled separators removed and one
// at the end; an empty path stays empty rather than becoming the current folder.
TEST(Paths, FolderPathsAndHelpFileNames) {
    const struct {
        std::string in, out;
    } folders[] = {
        {"/tmp", "/tmp/"},
        {"/tmp/", "/tmp/"},
        {"/tmp//x/./", "/tmp/x/"},
        {"/a/b/../c", "/a/c/"},
        {"/", "/"},
        {"", ""},
        {"rel", fs::current_path().string() + "/rel/"},
    };
    for (const auto& c : folders)
        EXPECT_EQ(folderPath(c.in), c.out) << c.in;

    // Only the end of the file name counts, in any case: "/a.hlp/x.ng" has .hlp in its folder and
    // is no help file. A bare ".hlp" passes here, though the listing leaves out names that start
    // with a dot.
    const struct {
        std::string path;
        bool help;
    } names[] = {
        {"/a/WINHELP.HLP", true}, {"b.hlp", true},
        {"c.Hlp", true},          {".hlp", true},
        {"/a/guide.ng", false},   {"/a.hlp/x.ng", false},
        {"hlp", false},           {"x.hlp.ng", false},
        {"x.hlpx", false},        {"", false},
    };
    for (const auto& c : names)
        EXPECT_EQ(isHelpFile(c.path), c.help) << c.path;
}

// A folder that cannot be listed shows no files, no subfolders, only the ways out.
class UnreadableFolder : public ::testing::TestWithParam<bool> {};

// Runs once with the folder removed and once with its permissions taken away; both must give the
// same listing.
TEST_P(UnreadableFolder, ListsNothingButTheWaysOut) {
    TempDir tmp;
    Settings settings(tmp.path("QUILLO.INI"));
    const std::string dir = makeFolder(tmp, "locked");
    tmp.write("locked/hidden.ng", guideTitled("Hidden"));
    makeFolder(tmp, "locked/inner");
    const bool permissions = GetParam();
    if (permissions) {
        // Permissions do not keep root out, so under root the folder would be read and the checks
        // below would fail.
        if (::geteuid() == 0)
            GTEST_SKIP() << "root reads every folder; the permission case needs another user";
        fs::permissions(dir, fs::perms::none);
    } else {
        fs::remove_all(dir);
    }
    std::vector<Drive> drives{Drive{"/", "/"}};
    const FolderListing l = listFolder(settings, dir, {true, true, true, "  None"}, drives);
    // Given back right after the listing and before the checks, so that the temporary folder can
    // be deleted even when one of them fails.
    if (permissions) fs::permissions(dir, fs::perms::owner_all);
    EXPECT_FALSE(l.readable);
    EXPECT_TRUE(l.files.empty());
    EXPECT_EQ(l.shown, (Lines{"  None"}));
    EXPECT_EQ(l.chosenPath(0), "");
    EXPECT_EQ(l.folders, (Lines{"[..]", "[-/-]"}));
    // The parent is worked out from the path alone, so "[..]" still leads out of a folder that is
    // gone.
    EXPECT_EQ(movedFolder(l.dir, l.folders[0]), tmp.path(""));
}

INSTANTIATE_TEST_SUITE_P(Folders, UnreadableFolder, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             // Names the two runs in the test output; GoogleTest takes only
                             // letters, digits and underscores here.
                             return p.param ? "NoPermission" : "Removed";
                         });

} // namespace
} // namespace quillo::select
