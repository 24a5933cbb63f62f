// quillo-grep and quillo-dump on one guide larger than the window of it they keep in memory: the
// guide is mapped, the pages behind the scan go back to the system, and the output is what the
// guide read into memory gives.
#include "guide-writer/guide_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "tools/limited_run.h"

#include <gtest/gtest.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace quillo::testing {
namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;
// Several times the window, so that most of it must have gone back.
constexpr std::uint64_t kGuideBytes = 48 * kMegabyte;
// The process itself, one window and what the walk keeps, with room to spare: well below the
// guide's size.
constexpr std::uint64_t kMostResident = 36 * kMegabyte;

class MappedMemory : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        s_guide = s_dir->path("large.ng");
        // Written by a child: a child's peak counts the pages it was forked with, and the
        // writer's would stay in this process.
        const pid_t child = ::fork();
        if (child == 0) ::_exit(writeFile(s_guide, makeLargeGuide(kGuideBytes, 7)) ? 0 : 1);
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A child's peak counts the pages it was forked with: what earlier tests of this process
    // freed goes back to the system first.
    void SetUp() override {
#ifdef __GLIBC__
        ::malloc_trim(0);
#endif
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static TempDir* s_dir;
    static std::string s_guide;
};

TempDir* MappedMemory::s_dir = nullptr;
std::string MappedMemory::s_guide;

struct GrepCase {
    const char* name;
    std::vector<std::string> options; // the pattern last
};

const GrepCase kGrepCases[] = {
    {"many_hits", {"e"}},         {"count", {"-c", "e"}},    {"ignore_case", {"-i", "THE"}},
    {"regex", {"-E", "[0-9]+h"}}, {"inverted", {"-v", "e"}}, {"no_hit", {"quillo-absent-text"}},
};

// The options before the guide named alone, without its name.
std::vector<std::string> aloneArguments(const GrepCase& c) {
    std::vector<std::string> args = {"-h"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    return args;
}

// Measured before any output is held here: a child's peak counts the pages it was forked with.
TEST_F(MappedMemory, GrepKeepsAWindowOfTheGuide) {
    if (sanitizedBuild()) GTEST_SKIP() << "the sanitizers' own memory hides the search's";
    for (const GrepCase& c : kGrepCases) {
        std::vector<std::string> args = aloneArguments(c);
        args.push_back(s_guide);
        const LimitedRun r = runWithMemoryLimit(QUILLO_GREP, args, 2048 * kMegabyte);
        EXPECT_EQ(r.signal, 0) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_LT(r.peakKilobytes * 1024, kMostResident) << c.name;
    }
}

// One guide named alone is mapped and scanned in a window; named twice it is read into memory
// whole (guides searched side by side are read), so each half of that output is what the
// mapped scan must print.
TEST_F(MappedMemory, GrepPrintsWhatTheGuideReadWholeGives) {
    if (sanitizedBuild())
        GTEST_SKIP() << "minutes under the sanitizers: the windowed search of the match tests "
                        "runs the same scan there";
    std::uint64_t printed = 0;
    for (const GrepCase& c : kGrepCases) {
        std::vector<std::string> alone = aloneArguments(c);
        std::vector<std::string> twice = alone;
        alone.push_back(s_guide);
        twice.push_back(s_guide);
        twice.push_back(s_guide);
        const ProcessResult mapped = runProcess(QUILLO_GREP, alone);
        const ProcessResult read = runProcess(QUILLO_GREP, twice);
        EXPECT_EQ(mapped.exitCode, read.exitCode) << c.name;
        EXPECT_EQ(mapped.err, "") << c.name;
        EXPECT_TRUE(mapped.out + mapped.out == read.out) << c.name;
        printed += mapped.out.size();
    }
    // The cases print much more than a window's worth of lines.
    EXPECT_GT(printed, kGuideBytes);
}

TEST_F(MappedMemory, DumpKeepsAWindowInEveryFormat) {
    if (sanitizedBuild()) GTEST_SKIP() << "the sanitizers' own memory hides the dump's";
    for (const char* format : {"json", "jsonl", "text", "html"}) {
        const LimitedRun r =
            runWithMemoryLimit(QUILLO_DUMP, {"--format", format, s_guide}, 2048 * kMegabyte);
        EXPECT_EQ(r.exitCode, 0) << format << ": " << r.err;
        EXPECT_GT(r.outputBytes, kGuideBytes / 2) << format;
        EXPECT_LT(r.peakKilobytes * 1024, kMostResident) << format;
    }
}

} // namespace
} // namespace quillo::testing
