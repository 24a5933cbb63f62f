// quillo-grep where guides, patterns, folders and the output fight back: memory bounded whatever
// a guide expands to, matching limits and unreadable paths reported, write errors told.
#include "guide-writer/guide_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "tools/limited_run.h"
#include "tools/overlapping_guide.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace quillo::testing {
namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

ProcessResult grep(const std::vector<std::string>& args) {
    return runProcess(QUILLO_GREP, args);
}

// A guide of one text whose lines are `lines`, titled "G", reached from menu "M", item "T".
std::string textGuide(const TempDir& dir, const std::string& name,
                      const std::vector<std::string>& lines) {
    GuideWriter w;
    w.title = "G";
    const int t = w.addLong(lines);
    w.addMenu({"M", {{"T", Target::to(t)}}, {}, {}});
    const std::string path = dir.path(name);
    EXPECT_TRUE(w.save(path));
    return path;
}

// Every mode keeps its memory small on a guide whose 64 items each lead to a line of about two
// million blanks (some 128 MB of lines): nothing holds the hits until the end.
TEST(GrepLimits, MemoryStaysSmallWhateverTheGuideExpandsTo) {
    if (sanitizedBuild()) GTEST_SKIP() << "the sanitizers' own memory hides quillo-grep's";
    TempDir dir;
    const std::string guide = dir.write("overlap.ng", overlappingGuide(64));
    struct Case {
        std::vector<std::string> options;
        std::uint64_t outputAtLeast;
    };
    const Case cases[] = {
        {{"-c", "-E", "."}, 0},
        {{"-E", " "}, 120 * kMegabyte},
        {{"--json", "-E", "  $"}, 120 * kMegabyte},
        {{"-l", " "}, 0},
        {{"-q", " "}, 0},
        {{"-o", "-E", "  $"}, 0},
        {{"-C", "3", " "}, 120 * kMegabyte},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(guide);
        const LimitedRun r = runWithMemoryLimit(QUILLO_GREP, args, 1024 * kMegabyte);
        const std::string label = c.options.front() + " " + c.options.back();
        EXPECT_EQ(r.signal, 0) << label;
        EXPECT_EQ(r.exitCode, 0) << label << ": " << r.err;
        EXPECT_GE(r.outputBytes, c.outputAtLeast) << label;
        EXPECT_LT(r.peakKilobytes * 1024, 48 * kMegabyte) << label;
    }
}

// Memory that runs out ends the guide's search with a word and status 2, never with a signal;
// whatever finishes gives the whole count.
TEST(GrepLimits, RunningOutOfMemorySaysSo) {
    if (sanitizedBuild()) GTEST_SKIP() << "the sanitizers cannot run in a small address space";
    TempDir dir;
    const std::string guide = dir.write("overlap.ng", overlappingGuide(8));
    bool ranOut = false;
    for (const std::uint64_t megabytes : {8u, 16u, 24u, 32u, 64u, 256u}) {
        const LimitedRun r =
            runWithMemoryLimit(QUILLO_GREP, {"-c", "-E", ".", guide}, megabytes * kMegabyte);
        const std::string label = std::to_string(megabytes) + " MB";
        EXPECT_EQ(r.signal, 0) << label;
        if (r.exitCode == 0) {
            EXPECT_EQ(r.err, "") << label;
            EXPECT_EQ(r.outputBytes, guide.size() + 4) << label; // FILE:16 and a line feed
            continue;
        }
        EXPECT_EQ(r.exitCode, 2) << label;
        EXPECT_TRUE(r.err == "quillo-grep: " + guide + ": out of memory\n" ||
                    r.err == "quillo-grep: out of memory\n")
            << label << ": " << r.err;
        ranOut = true;
    }
    EXPECT_TRUE(ranOut) << "no limit was small enough to try running out";
}

// The guides' lines come out in the order of the paths, however long an earlier guide takes and
// however much a later one holds back while it waits.
TEST(GrepLimits, GuidesPrintInTheirOrderWhateverTheirSize) {
    TempDir dir;
    const std::string bomb = dir.write("overlap.ng", overlappingGuide(16));
    const std::string small = textGuide(dir, "small.ng", {"x", "y x"});
    const auto r = grep({"-c", "-E", "x|  $", small, bomb, small, bomb, small});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string s = small + ":2\n", b = bomb + ":32\n";
    EXPECT_EQ(r.out, s + b + s + b + s);
    const auto lines = grep({"-h", "-E", "x$|  $", bomb, small});
    EXPECT_EQ(lines.exitCode, 0);
    // The bomb's 16 items and the 16 lines they lead to, then the small guide's two lines.
    ASSERT_GT(lines.out.size(), 30U << 20);
    const std::size_t smallAt = lines.out.find(":G » M » T: x\n");
    ASSERT_NE(smallAt, std::string::npos);
    EXPECT_TRUE(lines.out.ends_with(":G » M » T: y x\n"));
    EXPECT_EQ(lines.out.find("  \n", smallAt), std::string::npos)
        << "a line of the bomb after the small guide's";
}

// -c counts every line of the guide though no line is kept.
TEST(GrepLimits, CountsOfAnExpandingGuideAreWhole) {
    TempDir dir;
    const std::string guide = dir.write("overlap.ng", overlappingGuide(16));
    const auto r = grep({"-c", "-E", ".", guide});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The list's 16 items, and the one line of each of the 16 texts they lead to.
    EXPECT_EQ(r.out, guide + ":32\n");
}

// A pattern that meets a matching limit on a line is an error that names the guide, the entry
// and the line, and ends with 2; ordinary patterns on long lines meet no limit.
TEST(GrepLimits, MatchingLimitsAreReportedNotTakenAsNoMatch) {
    TempDir dir;
    const std::string guide =
        textGuide(dir, "g.ng",
                  {"short line", std::string(40, 'x') + "-y", std::string(2000, 'a') + "b",
                   std::string(20000, 'a') + "b"});
    struct Case {
        std::string pattern;
        int exitCode;
        std::string out; // the count printed
        bool limit;      // a word about the limit on standard error
    };
    const Case cases[] = {
        {"(x+x+)+y", 2, "", true},
        {"(a|a)+b", 0, "2\n", false},
        {"^(a|b)*$", 0, "2\n", false},
        {"line", 0, "1\n", false},
    };
    for (const auto& c : cases) {
        const auto r = grep({"-c", "-h", "-E", c.pattern, guide});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.pattern << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.pattern;
        const std::string said = "quillo-grep: " + guide + ": the pattern met a matching limit";
        if (c.limit) {
            EXPECT_EQ(r.err.rfind(said, 0), 0U) << c.pattern << ": " << r.err;
            EXPECT_NE(r.err.find(", line 2\n"), std::string::npos) << c.pattern << ": " << r.err;
        } else {
            EXPECT_EQ(r.err, "") << c.pattern;
        }
    }
}

// Runs quillo-grep as a user who may read only what others may: root reads every file, so the
// test drops to "nobody" through setpriv(1) when it runs as root.
ProcessResult grepAsUser(const std::vector<std::string>& args) {
    if (::geteuid() != 0) return grep(args);
    std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                    QUILLO_GREP};
    all.insert(all.end(), args.begin(), args.end());
    return runProcess("/usr/bin/setpriv", all);
}

TEST(GrepLimits, UnreadableFoldersAndGuidesAreReportedAndTheRestSearched) {
    if (::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "running as root without setpriv(1): every file is readable";
    if (grepAsUser({"--version"}).exitCode != 0)
        GTEST_SKIP() << "the user 'nobody' cannot run " << QUILLO_GREP
                     << " (a build folder only root may enter): every file is readable to root";
    TempDir dir;
    namespace fs = std::filesystem;
    const std::string root = dir.path("lib");
    fs::create_directories(root + "/locked");
    fs::create_directories(root + "/open");
    GuideWriter w;
    w.title = "G";
    const int t = w.addLong({"find me"});
    w.addMenu({"M", {{"T", Target::to(t)}}, {}, {}});
    ASSERT_TRUE(w.save(root + "/a.ng"));
    ASSERT_TRUE(w.save(root + "/locked/hidden.ng"));
    ASSERT_TRUE(w.save(root + "/open/secret.ng"));
    ASSERT_TRUE(w.save(root + "/open/z.ng"));
    // The temporary folder is the owner's alone; the one who searches must reach the library.
    for (const fs::path& p : {fs::path(root).parent_path(), fs::path(root)})
        fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(root + "/open", fs::perms::all, fs::perm_options::add);
    for (const auto& f : {"/a.ng", "/open/z.ng"})
        fs::permissions(root + f, fs::perms::others_read, fs::perm_options::add);
    fs::permissions(root + "/locked", fs::perms::none);
    fs::permissions(root + "/open/secret.ng", fs::perms::none);

    const auto r = grepAsUser({"find", root});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    const std::string offset = std::to_string(w.offsetOf(t));
    EXPECT_EQ(r.out, root + "/a.ng:" + offset + ":G » M » T: find me\n" + root +
                         "/open/z.ng:" + offset + ":G » M » T: find me\n");
    EXPECT_EQ(r.err, "quillo-grep: " + root + "/locked: Permission denied\nquillo-grep: " + root +
                         "/open/secret.ng: Permission denied\n");
    // -s says nothing about them, and the status still tells.
    const auto quiet = grepAsUser({"-s", "-c", "find", root});
    EXPECT_EQ(quiet.exitCode, 2);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, root + "/a.ng:1\n" + root + "/open/z.ng:1\n");
    fs::permissions(root + "/locked", fs::perms::owner_all);
}

// Output that cannot be written is an error that says why, whatever prints it.
TEST(GrepLimits, WriteErrorsAreReported) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    const std::string guide = textGuide(dir, "g.ng", {"find me", "and me"});
    const std::vector<std::string> runs[] = {
        {"find", guide},         {"-c", "me", guide}, {"-l", "me", guide},
        {"--json", "me", guide}, {"--help"},          {"--version"},
    };
    for (const auto& args : runs) {
        std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" >/dev/full", QUILLO_GREP};
        shell.insert(shell.end(), args.begin(), args.end());
        const auto r = runProcess("/bin/sh", shell);
        EXPECT_EQ(r.exitCode, 2) << args.front();
        EXPECT_EQ(r.err, "quillo-grep: write error: No space left on device\n") << args.front();
    }
}

} // namespace
} // namespace quillo::testing
