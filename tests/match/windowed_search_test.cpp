// The search of a mapped guide that gives back the pages behind it finds what the search of the
// whole guide finds: windows of a few blocks over guides whose records overlap, lead anywhere
// or run past the end, so that records cross the window's edges and pages are read again after
// they went back.
#include "guide-writer/guide_writer.h"
#include "guide/mapping_guard.h"
#include "guide/ng_file.h"
#include "match/guide_search.h"
#include "support/random_guide.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo {
namespace {

using namespace testing;

std::vector<Hit> storedHits(const StoredGuideSearch& search, const NgFile& ng) {
    std::vector<Hit> hits;
    search.search(ng, ng.storedBytes(), {}, [&](Hit&& h) { hits.push_back(std::move(h)); });
    return hits;
}

// The offsets of the entries the walk of every entry hands on.
std::vector<std::int32_t> walkedOffsets(const StoredGuideSearch& search, const NgFile& ng) {
    std::vector<std::int32_t> offsets;
    search.walkEntries(ng, ng.storedBytes(), {}, [&](const NgEntry& e) {
        offsets.push_back(e.offset());
        return true;
    });
    return offsets;
}

struct WindowCase {
    const char* name;
    ResidentLimits limits;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

// Blocks far smaller than a page: memory goes back every few records, the page in use with it.
const WindowCase kWindows[] = {
    {"one_tiny_block", {64, 64, 0}},
    {"two_small_blocks", {512, 256, 0}},
    {"one_page", {4096, 4096, 0}},
};

class WindowedSearch : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override { onMappedFileCutShort("a mapped guide was cut short\n", 3); }

    // Each pattern searched in `bytes` mapped, windowed and not: the same hits; their count.
    std::size_t compare(const std::vector<std::uint8_t>& bytes,
                        const std::vector<std::u16string>& patterns, const std::string& label) {
        const std::string path = m_dir.write("g.ng", bytes);
        const NgFile ng = NgFile::mapWhole(path);
        EXPECT_FALSE(ng.error()) << label;
        EXPECT_EQ(ng.storedBytes().size(), bytes.size()) << label;
        std::size_t hits = 0;
        for (const auto& pattern : patterns) {
            for (const bool matchCase : {true, false}) {
                MatchOptions options;
                options.matchCase = matchCase;
                const auto matcher = std::get<Matcher>(Matcher::compile(pattern, options));
                const StoredGuideSearch whole(matcher, {}, nullptr, {0, 1, 0});
                const StoredGuideSearch windowed(matcher, {}, nullptr, GetParam().limits);
                const std::vector<Hit> expected = storedHits(whole, ng);
                EXPECT_EQ(storedHits(windowed, ng), expected) << label;
                EXPECT_EQ(walkedOffsets(windowed, ng), walkedOffsets(whole, ng)) << label;
                hits += expected.size();
            }
        }
        return hits;
    }

    TempDir m_dir;
};

TEST_P(WindowedSearch, DamagedGuidesFindWhatTheWholeGuideFinds) {
    const std::vector<std::u16string> patterns = {u"a", u"ab", u"a b", u"^",
                                                  u"k", u"ka", u"B",   u"quillo-absent"};
    std::size_t hits = 0;
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        RandomGuide random(seed);
        hits += compare(random.build(), patterns, "seed " + std::to_string(seed));
    }
    EXPECT_GT(hits, 1000u);
}

TEST_P(WindowedSearch, LargeGuidesFindWhatTheWholeGuideFinds) {
    const std::vector<std::u16string> patterns = {u"e", u"the", u"set", u"[", u"quillo-absent"};
    std::size_t hits = 0;
    for (std::uint32_t seed = 1; seed <= 3; ++seed)
        hits += compare(makeLargeGuide(std::size_t{96} << 10, seed), patterns,
                        "large seed " + std::to_string(seed));
    EXPECT_GT(hits, 1000u);
}

// The whole-file scans go a block at a time: a character escape that starts in one block and
// ends in the next still shows its character, wherever the block's edge falls in it.
TEST_P(WindowedSearch, AnEscapeAcrossABlockEdgeShowsItsCharacter) {
    const auto matcher = std::get<Matcher>(Matcher::compile(u"k", {}));
    const StoredGuideSearch windowed(matcher, {}, nullptr, GetParam().limits);
    for (std::size_t pad = 0; pad < 80; ++pad) {
        GuideWriter w;
        const int text = w.addLong({std::string(pad, 'x') + "^C6b", "no such letter"});
        w.addMenu({"M", {{"T", Target::to(text)}}, {}, {}});
        const NgFile ng = NgFile::mapWhole(m_dir.write("g.ng", w.build()));
        const std::vector<Hit> hits = storedHits(windowed, ng);
        ASSERT_EQ(hits.size(), 1u) << "pad " << pad;
        EXPECT_EQ(hits[0].text, std::u16string(pad, u'x') + u"k") << "pad " << pad;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowedSearch, ::testing::ValuesIn(kWindows),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace quillo
