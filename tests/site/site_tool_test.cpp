// quillo-site as a user runs it: its command line and exit statuses, the pages it writes for
// every entry, the same bytes for the same guides, guide text kept as text, and a site folder
// where only what quillo-site wrote is ever replaced.
#include "guide/ng_file.h"
#include "quillo-dump/guide_dump.h"
#include "quillo-site/site_names.h"
#include "site/site_library.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace quillo::testing {
namespace {

namespace fs = std::filesystem;

// Runs the real program as a process of its own, so the tests see its exit status and both output
// streams as a user would.
ProcessResult site(std::vector<std::string> args) {
    return runProcess(QUILLO_SITE, args);
}

// Binary mode keeps line ends as they are on disk, which the byte comparisons need. A file that
// cannot be opened gives an empty string.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every file below `dir` with its bytes, by its path inside `dir`.
std::map<std::string, std::string> filesOf(const fs::path& dir) {
    // The map sorts by path, so two folders compare equal whatever order the directory walk takes.
    // Paths are kept with forward slashes on each platform.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).generic_string()] = contentsOf(e.path());
    return files;
}

// `dir` has to stay the first member: the two paths are made from it, and it is destroyed after
// them. The site's folder is only named here, not made, so a test can check whether the program
// created it.
struct SiteLibrary {
    TempDir dir;
    std::string library = dir.path("library");
    std::string out = dir.path("site");
    SiteLibrary() { EXPECT_TRUE(writeSiteLibrary(library)); }
};

struct BadCommandLine {
    const char* name;
    std::vector<std::string> args; // LIB and OUT stand for the library and the site's folder
};

// GoogleTest finds this by argument lookup and shows the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const BadCommandLine& c, std::ostream* os) {
    *os << c.name;
}

class SiteCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

// The library is a real one, so a refusal comes from the command line and not from missing guides.
// Status 1 is kept for this; the tests below expect 2 when a guide or the output fails.
TEST_P(SiteCommandLine, IsRefusedWithTheUsageAndStatusOne) {
    SiteLibrary f;
    std::vector<std::string> args;
    // The temporary paths do not exist yet when the parameter list is built, so the two words are
    // replaced here. An argument such as --output=OUT is not equal to OUT and goes through
    // unchanged, which does no harm because the command line is refused anyway.
    for (const auto& a : GetParam().args)
        args.push_back(a == "LIB" ? f.library : a == "OUT" ? f.out : a);
    const auto r = site(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("usage: quillo-site")) << r.err;
    EXPECT_FALSE(fs::exists(f.out)) << "nothing is written for a bad command line";
}

// The names become part of the test names, where GoogleTest allows just letters, digits and
// underscores; hence no_output and not no-output.
INSTANTIATE_TEST_SUITE_P(
    Site, SiteCommandLine,
    ::testing::Values(BadCommandLine{"nothing", {}}, BadCommandLine{"no_output", {"LIB"}},
                      BadCommandLine{"no_path", {"-o", "OUT"}},
                      BadCommandLine{"output_without_folder", {"LIB", "-o"}},
                      BadCommandLine{"two_outputs", {"-o", "OUT", "--output=OUT", "LIB"}},
                      BadCommandLine{"unknown_option", {"--colour", "-o", "OUT", "LIB"}},
                      BadCommandLine{"unknown_code_page",
                                     {"--code-page", "1252", "-o", "OUT", "LIB"}},
                      BadCommandLine{"title_without_text", {"-o", "OUT", "LIB", "--title"}}),
    [](const auto& param) { return std::string(param.param.name); });

// The version is compared by its start alone, so a new version number does not break the test.
TEST(Site, HelpAndVersionGoToStandardOutput) {
    const auto help = site({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("usage: quillo-site [OPTIONS] -o DIR PATH...\n"));
    const auto version = site({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("quillo-site ")) << version.out;
}

// The expected pages are worked out by reading the guides again with NgFile and reachedOffsets,
// not from what the site lists about itself. The title holds angle brackets to check that it is
// escaped too. The library also holds readme.txt, yet the run must end with status 0 and no
// message: a file that is no guide is no error when it is found in a folder.
TEST(Site, EveryEntryOfEveryGuideHasItsPage) {
    SiteLibrary f;
    const auto r = site({"-o", f.out, "--title", "Test <site>", f.library});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no progress line when standard error is no terminal";
    // The folders are named from the file names, the second tools.ng and search.ng told apart.
    const struct {
        const char* file;
        const char* folder;
    } guides[] = {{"interrupts.ng", "interrupts"},
                  {"one/tools.ng", "tools"},
                  {"two/tools.ng", "two-tools"},
                  {"search.ng", "search-2"}};
    const std::string index = contentsOf(f.out + "/index.html");
    EXPECT_NE(index.find("<h1>Test &lt;site&gt;</h1>"), std::string::npos);
    for (const auto& g : guides) {
        NgFile ng = NgFile::opened(f.library + "/" + g.file);
        // These stop the test, since without a readable guide and at least one entry the loop
        // below would check nothing.
        ASSERT_FALSE(ng.error()) << g.file;
        const ReachedOffsets reached = reachedOffsets(ng);
        ASSERT_FALSE(reached.entries.empty()) << g.file;
        // A page is named by the decimal offset of its entry in the guide file, so an entry at
        // offset 500 is looked for as 500.html.
        for (const auto offset : reached.entries)
            EXPECT_TRUE(fs::is_regular_file(f.out + "/" + g.folder + "/" + std::to_string(offset) +
                                            ".html"))
                << g.file << " " << offset;
        EXPECT_TRUE(fs::is_regular_file(f.out + "/" + g.folder + "/index.html"));
        const std::string listed = std::string("<a href=\"") + g.folder + "/index.html\">";
        EXPECT_NE(index.find(listed), std::string::npos) << listed;
        EXPECT_NE(index.find(std::to_string(reached.entries.size()) + " entries"),
                  std::string::npos);
    }
    for (const char* part :
         {"assets/site.css", "assets/site.js", "assets/search.js", "search/meta.js", "search/q.js"})
        EXPECT_TRUE(fs::is_regular_file(f.out + "/" + part)) << part;
    EXPECT_FALSE(fs::exists(f.out + "/.quillo-site-new")) << "the staging folder is gone";
}

// Here the files are named one by one, and then a file that is no guide is an error, as a missing
// one is. Both are reported by path and the status is 2, but the good guide between them must
// still be published: a failure neither stops the run nor undoes it.
TEST(Site, AGuideThatCannotBeReadIsLeftOutAndTheOthersArePublished) {
    SiteLibrary f;
    const std::string notGuide = f.library + "/readme.txt";
    const std::string missing = f.library + "/missing.ng";
    const auto r = site({"-o", f.out, notGuide, f.library + "/interrupts.ng", missing});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("quillo-site: " + notGuide + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("quillo-site: " + missing + ": "), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_regular_file(f.out + "/interrupts/index.html"));
    EXPECT_FALSE(fs::exists(f.out + "/readme"));
}

// Two runs into different folders show that the output does not depend on where it is written. The
// third, over the first site, shows that files already there do not change the result.
TEST(Site, TheSameGuidesGiveTheSameBytes) {
    SiteLibrary f;
    const std::string again = f.dir.path("again");
    ASSERT_EQ(site({"-o", f.out, f.library}).exitCode, 0);
    ASSERT_EQ(site({"-o", again, f.library}).exitCode, 0);
    const auto first = filesOf(f.out);
    // Guards the comparison below, which two empty folders would pass as well.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(first, filesOf(again));
    // Made again over itself, the site is the same too.
    ASSERT_EQ(site({"-o", f.out, f.library}).exitCode, 0);
    EXPECT_EQ(filesOf(f.out), first);
}

// Publishes just the guide whose texts hold markup and formatting, then looks for their escaped
// and styled forms in its pages.
TEST(Site, GuideTextIsEscapedAsTheDumpEscapesIt) {
    SiteLibrary f;
    ASSERT_EQ(site({"-o", f.out, f.library + "/interrupts.ng"}).exitCode, 0);
    std::string page;
    // The page's name is an offset that the test does not know, so the page is found by the first
    // line of its text, which holds nothing that needs escaping.
    for (const auto& [name, bytes] : filesOf(f.out + "/interrupts"))
        if (bytes.find("INT 13h reads disk sectors.") != std::string::npos) page = bytes;
    // An empty page would pass the check below that no raw script tag is found, so the test stops
    // here when the text was not found.
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;markup&#39;)&lt;/script&gt; &amp; "
                        "&quot;quotes&quot; stay text."),
              std::string::npos);
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    // Formatting becomes the dump's classes, box drawing its characters.
    const auto all = filesOf(f.out + "/interrupts");
    // All three must be on one page, because the INT 10h text holds the bold word, the coloured
    // words and the box together. The bytes are the UTF-8 of U+2554 and U+2550, which the guide
    // stores as C9 and CD.
    bool styled = false;
    for (const auto& [name, bytes] : all)
        styled = styled ||
                 (bytes.find("<span class=\"b\">Bold</span>") != std::string::npos &&
                  bytes.find("<span class=\"c1e\">yellow on blue</span>") != std::string::npos &&
                  bytes.find("\xE2\x95\x94\xE2\x95\x90") != std::string::npos);
    EXPECT_TRUE(styled);
}

// Puts foreign files in the output folder before the first run and follows them through two.
// Foreign files that are not in the way of a page are reported but leave the status at 0.
TEST(Site, OnlyWhatItWroteIsReplacedAndAnythingElseIsLeftAlone) {
    SiteLibrary f;
    fs::create_directories(f.out + "/notes");
    std::ofstream(f.out + "/notes/mine.txt") << "my notes";
    std::ofstream(f.out + "/robots.txt") << "User-agent: *";
    // A staging folder left by a run that was stopped.
    fs::create_directories(f.out + "/.quillo-site-new/interrupts");
    // If the program reused the old staging folder as it was, this file would end up in the
    // published interrupts folder; the check after the run looks for it there.
    std::ofstream(f.out + "/.quillo-site-new/interrupts/stale.html") << "stale";

    auto r = site({"-o", f.out, f.library});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(f.out + "/notes/mine.txt: not written by quillo-site, left alone"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(f.out + "/robots.txt: not written by quillo-site, left alone"),
              std::string::npos);
    EXPECT_EQ(contentsOf(f.out + "/notes/mine.txt"), "my notes");
    EXPECT_FALSE(fs::exists(f.out + "/.quillo-site-new"));
    EXPECT_FALSE(fs::exists(f.out + "/interrupts/stale.html"));
    EXPECT_TRUE(fs::is_directory(f.out + "/two-tools"));

    // Made again without a guide: its folder goes, the other files stay; --quiet says nothing.
    fs::remove(f.library + "/two/tools.ng");
    // The foreign files are still there, so an empty standard error shows that --quiet also
    // silences the notes about them.
    r = site({"--quiet", "-o", f.out, f.library});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // This folder held nothing but pages the program wrote, so it can go as a whole. The notes
    // folder, which holds a foreign file, stays.
    EXPECT_FALSE(fs::exists(f.out + "/two-tools"));
    EXPECT_TRUE(fs::is_regular_file(f.out + "/interrupts/index.html"));
    EXPECT_EQ(contentsOf(f.out + "/robots.txt"), "User-agent: *");
    EXPECT_EQ(contentsOf(f.out + "/notes/mine.txt"), "my notes");
}

// The harder case of the test above: the foreign file lies inside a folder that the program itself
// fills and writes again, so that folder cannot simply be swapped for the new one.
TEST(Site, AFileOfItsOwnInAGuidesFolderStaysWhenTheGuideIsPublishedAgain) {
    SiteLibrary f;
    ASSERT_EQ(site({"-o", f.out, f.library}).exitCode, 0);
    const auto before = filesOf(f.out + "/interrupts");
    std::ofstream(f.out + "/interrupts/mine.txt") << "mine";
    const auto r = site({"-o", f.out, f.library});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(f.out + "/interrupts/mine.txt: not written by quillo-site, left alone"),
              std::string::npos)
        << r.err;
    // Not const, since the lookup and the erase below change the map. If the file were lost, the
    // lookup would add an empty entry and the comparison with its text would fail.
    auto after = filesOf(f.out + "/interrupts");
    EXPECT_EQ(after["mine.txt"], "mine");
    after.erase("mine.txt");
    // With the foreign file taken out, the folder must match the first run byte for byte, so
    // nothing is missing and nothing is left over.
    EXPECT_EQ(after, before);
}

// Here the foreign file has the name of a page the program needs. It wins: the home page is not
// written, and the status is 2 because the site is incomplete, unlike the 0 for foreign files that
// are in nobody's way. The pages of the guides are written all the same.
TEST(Site, AFileOfTheSameNameThatItDidNotWriteIsNotReplaced) {
    SiteLibrary f;
    fs::create_directories(f.out);
    std::ofstream(f.out + "/index.html") << "my own home page";
    const auto r = site({"-o", f.out, f.library});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(f.out + "/index.html: not written by quillo-site, left as it is"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(contentsOf(f.out + "/index.html"), "my own home page");
    EXPECT_TRUE(fs::is_regular_file(f.out + "/interrupts/index.html"));
}

TEST(Site, AnOutputThatIsAFileIsAnError) {
    SiteLibrary f;
    // Makes a plain file where the folder should go. The temporary stream is closed at the end of
    // the statement, so the bytes are on disk before the program runs.
    std::ofstream(f.out) << "a file";
    const auto r = site({"-o", f.out, f.library});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("quillo-site: " + f.out + ": "), std::string::npos) << r.err;
    // The program must not remove the file to make room for its folder.
    EXPECT_EQ(contentsOf(f.out), "a file");
}

// The names expected in `folders` match `guides` by position, so the order of the guides is part
// of each case.
struct FolderCase {
    const char* name;
    std::vector<SiteGuidePath> guides;
    std::vector<std::string> folders;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class GuideFolders : public ::testing::TestWithParam<FolderCase> {};

// Calls the naming function directly, with no process and no files made, so the paths in the cases
// need not exist.
TEST_P(GuideFolders, AreNamedFromTheFileNamesAndNeverTwiceAlike) {
    EXPECT_EQ(guideFolderNames(GetParam().guides), GetParam().folders);
}

// Capitals become small letters, and a space or dot becomes a hyphen: "clip 5.2" gives clip-5-2.
// Of three tools.ng the first keeps the plain name, the second takes its parent folder in front
// and the third a number. The site has folders named search and assets itself, so even the first
// guide of such a name gets -2, while the one in sub becomes sub-search.
INSTANTIATE_TEST_SUITE_P(
    Site, GuideFolders,
    ::testing::Values(
        FolderCase{"lower_case_and_plain",
                   {{"/g/X86.NG", "/g"}, {"/g/clip 5.2.ng", "/g"}},
                   {"x86", "clip-5-2"}},
        FolderCase{"same_name_by_its_folder",
                   {{"/g/a/tools.ng", "/g"}, {"/g/b/tools.ng", "/g"}, {"/h/tools.ng", ""}},
                   {"tools", "b-tools", "tools-2"}},
        FolderCase{"the_sites_own_folders",
                   {{"/g/search.ng", "/g"}, {"/g/assets.ng", "/g"}, {"/g/sub/search.ng", "/g"}},
                   {"search-2", "assets-2", "sub-search"}}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace quillo::testing
