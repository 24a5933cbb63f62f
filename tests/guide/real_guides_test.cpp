// Every public guide in the shared folder, read through every entry its menus lead to.
#include "guide/guide_walk.h"
#include "guide/ng_file.h"
#include "support/real_guides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace quillo {
namespace {

namespace fs = std::filesystem;

using testing::realGuides;

// The search starts after the first 8 bytes, so the header must hold at least that many. A title
// area of nothing but NULs and blanks counts as no title.
bool headerHoldsATitle(const std::string& header) {
    return std::any_of(header.begin() + 8, header.end(),
                       [](char c) { return c != '\0' && c != ' '; });
}

// Looks for a caret, an A of either case and two hex digits: "^A1F" is found at i = 0, "^Ax" is
// not. The bound is written as i + 3 < size so that texts under four units skip the loop instead
// of wrapping below zero.
bool holdsColourCode(std::u16string_view s) {
    // std::isxdigit takes only values of an unsigned char, so wider units are passed as 0, which
    // is no hex digit.
    const auto hex = [](char16_t c) { return std::isxdigit(c < 128 ? int(c) : 0) != 0; };
    for (std::size_t i = 0; i + 3 < s.size(); ++i)
        if (s[i] == u'^' && (s[i + 1] == u'A' || s[i + 1] == u'a') && hex(s[i + 2]) &&
            hex(s[i + 3]))
            return true;
    return false;
}

TEST(RealGuides, EveryReachableEntryReads) {
    const auto guides = realGuides();
    if (guides.empty())
        GTEST_SKIP() << "no guides in " << QUILLO_SHARED_GUIDES << ": real-guide test skipped";
    for (const fs::path& path : guides) {
        SCOPED_TRACE(path.filename().string());
        NgFile ng = NgFile::probe(path.string());
        ASSERT_FALSE(ng.error()) << "not recognised as a guide";
        if (headerHoldsATitle(ng.header())) {
            EXPECT_FALSE(ng.title().empty());
        }
        ng.open();
        ASSERT_TRUE(ng.isOpen());
        ASSERT_TRUE(ng.menus());
        EXPECT_EQ(ng.menus()->size(), static_cast<std::size_t>(ng.menuCount()));
        for (const NgMenu& m : *ng.menus())
            EXPECT_FALSE(m.title.empty());

        std::set<std::int32_t> visited;
        std::size_t entries = 0;
        const auto unreadable = walkGuide(ng, [&](const NgEntry& e) {
            ++entries;
            EXPECT_TRUE(visited.insert(e.offset()).second) << "entry read twice at " << e.offset();
            EXPECT_TRUE(e.isRecord()) << e.offset();
            EXPECT_GE(e.offset(), kFirstRecord);
            // The sum is made in 64 bits so that it cannot overflow; a header that ends exactly at
            // the end of the file is accepted.
            EXPECT_LE(static_cast<std::uint64_t>(e.offset()) + kRecordHeaderSize, ng.fileSize());
            EXPECT_EQ(e.seeAlso().size(), e.seeAlsoOffsets().size()) << e.offset();
            if (e.isShort()) {
                EXPECT_EQ(e.items().size(), e.itemOffsets().size()) << e.offset();
                for (const auto& item : e.items())
                    EXPECT_FALSE(holdsColourCode(item)) << e.offset();
            } else {
                const auto& t = e.text();
                // An empty text has no last two units to take, so only the others must end in a
                // line break.
                if (!t.empty()) {
                    EXPECT_EQ(t.substr(t.size() - 2), u"\r\n") << e.offset();
                }
                EXPECT_FALSE(holdsColourCode(t)) << e.offset();
            }
        });
        EXPECT_GT(entries, 0u);
        // An offset the walk gave up on is accepted only when no record header could lie there.
        for (const auto o : unreadable)
            EXPECT_TRUE(o < kFirstRecord ||
                        static_cast<std::uint64_t>(o) + kRecordHeaderSize > ng.fileSize());
        for (const auto o : visited)
            EXPECT_LT(static_cast<std::uint64_t>(o), ng.fileSize());
    }
}

} // namespace
} // namespace quillo
