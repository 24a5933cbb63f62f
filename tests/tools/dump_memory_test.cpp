// quillo-dump on a guide whose records overlap: the output is hundreds of times the size of the
// guide, the dump's memory stays small, and running out of memory ends it with a message.
#include "support/temp_dir.h"
#include "tools/limited_run.h"
#include "tools/overlapping_guide.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quillo::testing {
namespace {

#ifdef _WIN32
// Windows caps a process's memory only through a job object, not its address space, and Wine
// may not enforce even that: the tests below run where setrlimit(2) caps the address space.
TEST(DumpMemory, NeedsAnAddressSpaceLimit) {
    GTEST_SKIP() << "no address-space limit (setrlimit) on Windows: the dump's memory is checked "
                    "on Linux";
}
#else
constexpr std::uint64_t kMegabyte = 1024 * 1024;

const char* const kFormats[] = {"json", "text", "html"};

TEST(DumpMemory, StaysSmallWhateverTheOutputSize) {
    if (sanitizedBuild()) GTEST_SKIP() << "the sanitizers' own memory hides the dump's";
    TempDir dir;
    const std::string guide = dir.write("overlap.ng", overlappingGuide(64));
    for (const char* format : kFormats) {
        const LimitedRun r =
            runWithMemoryLimit(QUILLO_DUMP, {"--format", format, guide}, 512 * kMegabyte);
        EXPECT_EQ(r.signal, 0) << format;
        EXPECT_EQ(r.exitCode, 0) << format << ": " << r.err;
        EXPECT_EQ(r.err, "") << format;
        EXPECT_GT(r.outputBytes, 120 * kMegabyte) << format;
        EXPECT_LT(r.peakKilobytes * 1024, 40 * kMegabyte) << format;
    }
}

TEST(DumpMemory, RunningOutOfMemorySaysSo) {
    if (sanitizedBuild()) GTEST_SKIP() << "the sanitizers cannot run in a small address space";
    TempDir dir;
    const std::string guide = dir.write("overlap.ng", overlappingGuide(8));
    std::map<std::string, std::uint64_t> fullSize;
    for (const char* format : kFormats)
        fullSize[format] =
            runWithMemoryLimit(QUILLO_DUMP, {"--format", format, guide}, 512 * kMegabyte)
                .outputBytes;
    bool ranOut = false;
    for (const std::uint64_t megabytes : {8u, 16u, 24u, 32u, 64u}) {
        for (const char* format : kFormats) {
            const LimitedRun r =
                runWithMemoryLimit(QUILLO_DUMP, {"--format", format, guide}, megabytes * kMegabyte);
            const std::string label =
                std::string(format) + " in " + std::to_string(megabytes) + " MB";
            EXPECT_EQ(r.signal, 0) << label;
            if (r.exitCode == 0) {
                EXPECT_EQ(r.err, "") << label;
                EXPECT_EQ(r.outputBytes, fullSize[format]) << label;
                continue;
            }
            EXPECT_EQ(r.exitCode, 1) << label;
            EXPECT_EQ(r.err, "quillo-dump: " + guide + ": out of memory\n") << label;
            ranOut = true;
        }
    }
    EXPECT_TRUE(ranOut) << "no limit was small enough to try running out";
}
#endif

} // namespace
} // namespace quillo::testing
