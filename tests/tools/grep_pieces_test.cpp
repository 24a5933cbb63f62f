// One large guide named alone is searched in pieces on all cores: what quillo-grep prints for it
// is what it prints for the same guide searched whole, as it is when named twice.
#include "guide-writer/guide_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quillo::testing {
namespace {

struct PiecesCase {
    const char* name;
    std::vector<std::string> options;
    std::size_t leastOut = 10'000; // bytes: many records select lines, not all pieces are empty
};

void PrintTo(const PiecesCase& c, std::ostream* os) {
    *os << c.name;
}

class GrepPieces : public ::testing::TestWithParam<PiecesCase> {
protected:
    // Large enough to be searched in pieces; written once for all the cases.
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        s_guide = s_dir->path("large.ng");
        ASSERT_TRUE(writeFile(s_guide, makeLargeGuide(std::size_t{3} << 20)));
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static inline TempDir* s_dir = nullptr;
    static inline std::string s_guide;
};

TEST_P(GrepPieces, PrintsWhatTheWholeSearchPrints) {
    std::vector<std::string> alone = GetParam().options;
    alone.push_back(s_guide);
    std::vector<std::string> twice = alone;
    twice.push_back(s_guide);
    // Two guides are searched one walk each, side by side: each prints as one guide alone would.
    const ProcessResult inPieces = runProcess(QUILLO_GREP, alone);
    const ProcessResult whole = runProcess(QUILLO_GREP, twice);
    EXPECT_EQ(inPieces.exitCode, whole.exitCode);
    EXPECT_EQ(inPieces.err, "");
    ASSERT_EQ(whole.out.size(), 2 * inPieces.out.size());
    EXPECT_TRUE(whole.out == inPieces.out + inPieces.out);
    EXPECT_GE(inPieces.out.size(), GetParam().leastOut) << inPieces.out;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GrepPieces,
    ::testing::Values(PiecesCase{"ManyHits", {"e"}}, PiecesCase{"IgnoreCase", {"-i", "the"}},
                      PiecesCase{"Words", {"-w", "set"}}, PiecesCase{"Regex", {"-E", "[0-9]+ "}},
                      PiecesCase{"Inverted", {"-v", "the"}},
                      PiecesCase{"OnlyMatchingColoured", {"-o", "--color=always", "-i", "flag"}},
                      PiecesCase{"Json", {"--json", "-n", "memory"}},
                      PiecesCase{"ListsOnly", {"--lists-only", "-i", "item"}},
                      PiecesCase{"Counts", {"-c", "-h", "e"}, 6}),
    [](const ::testing::TestParamInfo<PiecesCase>& c) { return c.param.name; });

// A line that meets a matching limit ends its guide's search there: the pieces after it print
// nothing, those before it all they found, as the whole walk does.
TEST(GrepPiecesLimit, PrintsUpToTheLineThatMetTheLimit) {
    TempDir dir;
    GuideWriter w;
    w.title = "G";
    std::vector<Link> items;
    const std::string padding(60, '.');
    for (int e = 0; e < 400; ++e) {
        std::vector<std::string> lines;
        for (int l = 0; l < 100; ++l)
            lines.push_back(e == 200 && l == 50 ? std::string(40, 'x') + "-y"
                                                : "xxy " + std::to_string(e) + padding);
        items.push_back({"entry " + std::to_string(e), Target::to(w.addLong(lines))});
    }
    w.addMenu({"M", {{"All", Target::to(w.addShort(items))}}, {}, {}});
    const std::string guide = dir.path("limit.ng");
    ASSERT_TRUE(w.save(guide));
    ASSERT_GE(std::filesystem::file_size(guide), std::size_t{2} << 20);
    const ProcessResult inPieces = runProcess(QUILLO_GREP, {"-E", "(x+x+)+y", guide});
    const ProcessResult whole = runProcess(QUILLO_GREP, {"-E", "(x+x+)+y", guide, guide});
    EXPECT_EQ(inPieces.exitCode, 2);
    EXPECT_EQ(whole.exitCode, 2);
    EXPECT_NE(inPieces.err.find("the pattern met a matching limit"), std::string::npos)
        << inPieces.err;
    EXPECT_EQ(whole.err, inPieces.err + inPieces.err);
    ASSERT_EQ(whole.out.size(), 2 * inPieces.out.size());
    EXPECT_TRUE(whole.out == inPieces.out + inPieces.out);
    // The entries before the one that met the limit, and its lines before that line.
    EXPECT_EQ(std::count(inPieces.out.begin(), inPieces.out.end(), '\n'), 200 * 100 + 50);
}

} // namespace
} // namespace quillo::testing
