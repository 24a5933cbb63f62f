// The reader's two ways of decoding plain runs, byte by byte and 16 bytes at a time, give the
// same entries: every character and every style run, on random records and on real guides; and
// the styles found from the escapes alone are those of the decoded runs.
#include "guide/guide_walk.h"
#include "guide/ng_file.h"
#include "guide/plain_run.h"
#include "guide_fixture.h"
#include "support/plain_run_path_guard.h"
#include "support/real_guides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quillo {
namespace {

namespace fs = std::filesystem;

NgEntry readThrough(PlainRunPath path, const NgFile& ng, std::int32_t offset) {
    EXPECT_TRUE(setPlainRunPath(path));
    return ng.entryAt(offset);
}

// Every offset in `offsets` decoded both ways; returns how many plain-run characters were
// compared, so that a test can tell it compared something.
std::size_t expectSameBothWays(const NgFile& ng, const std::vector<std::int32_t>& offsets) {
    std::size_t compared = 0;
    for (const std::int32_t offset : offsets) {
        const NgEntry portable = readThrough(PlainRunPath::Portable, ng, offset);
        const NgEntry wide = readThrough(PlainRunPath::Sse2, ng, offset);
        SCOPED_TRACE("entry at " + std::to_string(offset));
        EXPECT_EQ(wide.isShort(), portable.isShort());
        EXPECT_EQ(wide.text(), portable.text());
        EXPECT_EQ(wide.textStyles(), portable.textStyles());
        EXPECT_EQ(wide.items(), portable.items());
        EXPECT_EQ(wide.itemStyles(), portable.itemStyles());
        EXPECT_EQ(wide.seeAlso(), portable.seeAlso());
        // The styles the escapes alone give, either way, are those of the decoded runs.
        std::vector<TextStyle> decoded;
        for (const StyleRun& run : portable.textStyles())
            decoded.push_back(run.style);
        for (const StyleRuns& runs : portable.itemStyles())
            for (const StyleRun& run : runs)
                decoded.push_back(run.style);
        for (const PlainRunPath path : {PlainRunPath::Portable, PlainRunPath::Sse2}) {
            EXPECT_TRUE(setPlainRunPath(path));
            std::vector<TextStyle> scanned;
            ng.forEachStyleAt(offset, [&](const TextStyle& style) { scanned.push_back(style); });
            EXPECT_EQ(scanned, decoded);
        }
        compared += portable.text().size();
        for (const auto& item : portable.items())
            compared += item.size();
    }
    return compared;
}

TEST(PlainRunPaths, GiveTheSameEntriesOnRandomRecords) {
    testing::PlainRunPathGuard guard;
    if (!setPlainRunPath(PlainRunPath::Sse2)) GTEST_SKIP() << "this machine has no SSE2 path";
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto bytes = testing::randomRecordsGuide(seed, 6000);
        const NgFile ng = testing::openBytes(bytes);
        std::vector<std::int32_t> offsets;
        for (auto o = kFirstRecord; o + 26 <= static_cast<std::int32_t>(bytes.size()); ++o)
            offsets.push_back(o);
        EXPECT_GT(expectSameBothWays(ng, offsets), 100000u);
    }
}

// The wide path classifies 64 bytes at a time: every kind of run end, and characters beyond
// printable ASCII, at every place of a window and across the edges of the windows, in lines,
// list items and see-also texts, both ways the same.
TEST(PlainRunPaths, GiveTheSameEntriesWhereverTheRunsEnd) {
    testing::PlainRunPathGuard guard;
    if (!setPlainRunPath(PlainRunPath::Sse2)) GTEST_SKIP() << "this machine has no SSE2 path";
    const std::string ends[] = {"",
                                "^Bbold^N",
                                "^a1Fcolour^A1f",
                                "^C41",
                                "^^",
                                "^",
                                "^Ax",
                                "^Z",
                                "^u^r^n",
                                testing::blanks(3),
                                testing::blanks(40),
                                "\xB3\xC4\xC4 box",
                                "\x01\x7F\xFF",
                                "trailing^"};
    testing::GuideWriter w;
    std::vector<int> ids;
    for (std::size_t before = 0; before < 140; before += 3) {
        const std::string lead(before, 'x');
        std::vector<std::string> lines;
        std::vector<testing::Link> items;
        for (const std::string& end : ends) {
            lines.push_back(lead + end);
            lines.push_back(end + lead + end);
            items.push_back({lead + end, testing::Target::none()});
        }
        ids.push_back(w.addLong(lines, items));
        ids.push_back(w.addShort(items));
    }
    const NgFile ng = testing::openBytes(w.build());
    std::vector<std::int32_t> offsets;
    for (const int id : ids)
        offsets.push_back(w.offsetOf(id));
    EXPECT_GT(expectSameBothWays(ng, offsets), 100000u);
}

TEST(PlainRunPaths, GiveTheSameEntriesOnRealGuides) {
    testing::PlainRunPathGuard guard;
    if (!setPlainRunPath(PlainRunPath::Sse2)) GTEST_SKIP() << "this machine has no SSE2 path";
    const std::vector<fs::path> guides = testing::realGuides();
    if (guides.empty())
        GTEST_SKIP() << "no guides in " << QUILLO_SHARED_GUIDES << ": real-guide test skipped";
    for (const fs::path& path : guides) {
        SCOPED_TRACE(path.filename().string());
        NgFile ng = NgFile::probe(path.string());
        if (ng.error() || !ng.open()) continue;
        std::vector<std::int32_t> offsets;
        walkGuide(ng, [&](const NgEntry& e) { offsets.push_back(e.offset()); });
        expectSameBothWays(ng, offsets);
        EXPECT_FALSE(offsets.empty());
    }
}

} // namespace
} // namespace quillo
