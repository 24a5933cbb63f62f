// Inputs that once broke the reader under fuzzing: each must read cleanly (the sanitizer build
// turns any read outside the bytes read into a failure).
#include "guide/guide_walk.h"
#include "guide/hlp_file.h"
#include "guide/ng_file.h"
#include "guide_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quillo {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// A directory is listed in no set order, so the paths are sorted to visit the files in the same
// order on each run.
std::vector<fs::path> dataFiles(const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(QUILLO_TEST_DATA))
        if (e.path().extension() == extension) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FuzzRegression, GuidesReadWithinTheirBytes) {
    for (const fs::path& path : dataFiles(".ng")) {
        SCOPED_TRACE(path.filename().string());
        NgFile ng = NgFile::probe(path.string());
        ng.open();
        // A file that is refused has still been through probe and open, but there is no guide to
        // walk.
        if (ng.error()) continue;
        walkGuide(ng, [&](const NgEntry& e) {
            EXPECT_EQ(e.items().size(), e.itemOffsets().size());
            EXPECT_EQ(e.seeAlso().size(), e.seeAlsoOffsets().size());
            EXPECT_TRUE(wellFormed(e.textStyles(), e.text().size()));
            // Item styles are either left out altogether or given one list per item, so the index
            // below serves both.
            EXPECT_TRUE(e.itemStyles().empty() || e.itemStyles().size() == e.items().size());
            for (std::size_t i = 0; i < e.itemStyles().size(); ++i)
                EXPECT_TRUE(wellFormed(e.itemStyles()[i], e.items()[i].size()));
        });
        // Menus and their items are numbered from 1 in menuItemEntry, hence the + 1 on both. The
        // result is dropped, as the call is made for the reads it does.
        for (std::size_t m = 0; ng.menus() && m < ng.menus()->size(); ++m)
            for (std::size_t j = 0; j < (*ng.menus())[m].items.size(); ++j)
                ng.menuItemEntry(static_cast<int>(m + 1), static_cast<int>(j + 1));
    }
}

TEST(FuzzRegression, HelpFilesProbeWithinTheirBytes) {
    for (const fs::path& path : dataFiles(".hlp")) {
        SCOPED_TRACE(path.filename().string());
        // The count is taken again while h is still alive, so probe itself must have closed the
        // file, not the destructor of h.
        const int before = openDescriptors();
        const HlpFile h = HlpFile::probe(path.string());
        if (h.title()) {
            EXPECT_LE(h.title()->size(), 49u);
        }
        EXPECT_EQ(openDescriptors(), before) << "the file was left open";
    }
}

} // namespace
} // namespace quillo
