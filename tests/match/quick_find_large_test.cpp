// Quick find over a large guide, which the index reads record by record rather than whole.
#include "guide-writer/guide_writer.h"
#include "match/quick_find.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quillo {
namespace {

using namespace testing;

// The same records with 17 MiB of zeros after them (a hole: no disk taken), beyond the 16 MiB
// up to which the builder reads a guide whole, give the index they give read whole.
TEST(QuickFindLargeGuide, RecordByRecordGivesWhatTheWholeFileGives) {
    TempDir dir;
    for (const std::uint32_t seed : {3u, 4u}) {
        const auto bytes = makeLargeGuide(std::size_t{2} << 20, seed);
        const std::string small = dir.write("small.ng", bytes);
        const std::string large = dir.write("large.ng", bytes);
        std::filesystem::resize_file(large, std::uintmax_t{17} << 20);
        const QuickFindIndex whole({{small, u"G"}});
        const QuickFindIndex byRecords({{large, u"G"}});
        ASSERT_GT(whole.size(), 500U);
        EXPECT_EQ(byRecords.size(), whole.size());
        EXPECT_EQ(byRecords.textCharacters(), whole.textCharacters());
        EXPECT_TRUE(byRecords.complete());
        for (const std::u16string query : {u"memory", u"carry flag", u"int", u"Menu 3", u"sgmt"}) {
            const auto expected = whole.query(query, 200);
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(byRecords.query(query, 200), expected);
        }
    }
}

} // namespace
} // namespace quillo
