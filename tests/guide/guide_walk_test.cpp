// The walk over every entry a guide's menus lead to.
#include "guide/guide_walk.h"
#include "guide_fixture.h"
#include "support/real_guides.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace quillo {
namespace {

using namespace testing;

TEST(GuideWalk, ReachesEveryLinkOnceAndReportsUnreadableOffsets) {
    GuideWriter w;
    const int a = w.addLong({"a"}, {{"to list", Target::to(2)}, {"zero", Target::at(0)}});
    const int b = w.addLong({"b"});
    const int list = w.addShort({{"back to a", Target::to(a)},
                                 {"nowhere", Target::none()},
                                 {"beyond", Target::at(99999999)},
                                 {"self", Target::to(2)}});
    const int orphan = w.addLong({"never reached"});
    const int c = w.addLong({"c"});
    w.chain({a, b});
    w.entry(b).next = Target::to(c);
    w.addMenu({"M",
               {{"a", Target::to(a)}, {"a again", Target::to(a)}, {"below", Target::at(12)}},
               {},
               {}});
    const NgFile ng = openBytes(w.build());

    std::map<std::int32_t, int> visits;
    const auto unreadable = walkGuide(ng, [&](const NgEntry& e) { ++visits[e.offset()]; });
    const std::map<std::int32_t, int> expected = {
        {w.offsetOf(a), 1}, {w.offsetOf(b), 1}, {w.offsetOf(list), 1}, {w.offsetOf(c), 1}};
    EXPECT_EQ(visits, expected);
    EXPECT_FALSE(visits.count(w.offsetOf(orphan)));
    EXPECT_EQ(unreadable, (std::vector<std::int32_t>{0, 12, 99999999}));
}

TEST(GuideWalk, GuideWithoutMenusStartsAtTheFirstRecord) {
    GuideWriter w;
    const int a = w.addLong({"a"});
    const int b = w.addLong({"b"});
    w.chain({a, b});
    const NgFile ng = openBytes(w.build());
    EXPECT_EQ(walkRoots(ng), (std::vector<std::int32_t>{kFirstRecord}));
    std::vector<std::int32_t> seen;
    EXPECT_TRUE(walkGuide(ng, [&](const NgEntry& e) { seen.push_back(e.offset()); }).empty());
    EXPECT_EQ(seen, (std::vector<std::int32_t>{w.offsetOf(a), w.offsetOf(b)}));
}

TEST(GuideWalk, WalkWhileEndsWhenTheVisitSaysSo) {
    GuideWriter w;
    const int a = w.addLong({"a"});
    const int b = w.addLong({"b"});
    const int c = w.addLong({"c"});
    w.chain({a, b, c});
    const NgFile ng = openBytes(w.build());
    for (const std::size_t wanted : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        std::vector<std::int32_t> seen;
        walkGuideWhile(ng, [&](const NgEntry& e) {
            seen.push_back(e.offset());
            return seen.size() < wanted;
        });
        const std::vector<std::int32_t> all = {w.offsetOf(a), w.offsetOf(b), w.offsetOf(c)};
        EXPECT_EQ(seen,
                  std::vector<std::int32_t>(all.begin(), all.begin() + static_cast<long>(wanted)));
    }
}

TEST(GuideWalk, LinksOfAnEntry) {
    GuideWriter w;
    const int list =
        w.addShort({{"one", Target::at(500)}, {"none", Target::none()}, {"two", Target::at(600)}});
    w.entry(list).next = Target::at(700);
    const int text = w.addLong({"t"}, {{"see", Target::at(800)}, {"none", Target::none()}});
    w.entry(text).prev = Target::at(400);
    const NgFile ng = openBytes(w.build());
    EXPECT_EQ(entryLinks(ng.entryAt(w.offsetOf(list))), (std::vector<std::int32_t>{500, 600, 700}));
    EXPECT_EQ(entryLinks(ng.entryAt(w.offsetOf(text))), (std::vector<std::int32_t>{800, 400}));
}

// The links read without decoding are those of the decoded entry, at every offset of random
// records (damaged ones among them); the walk by links alone visits what the full walk visits,
// in its order, on those and on every real guide.
TEST(GuideWalk, LinksAloneGiveTheFullWalk) {
    std::vector<NgFile> guides;
    for (const std::uint32_t seed : {1u, 2u}) {
        const auto bytes = randomRecordsGuide(seed, 6000);
        guides.push_back(openBytes(bytes));
        for (auto o = kFirstRecord; o + 26 <= static_cast<std::int32_t>(bytes.size()); ++o)
            ASSERT_EQ(guides.back().linksAt(o), entryLinks(guides.back().entryAt(o))) << o;
    }
    for (const auto& path : realGuides()) {
        NgFile ng = NgFile::probe(path.string());
        if (!ng.error() && ng.open()) guides.push_back(std::move(ng));
    }
    if (guides.size() == 2) std::cout << "no guides in " << QUILLO_SHARED_GUIDES << "\n";
    for (const NgFile& ng : guides) {
        std::vector<std::int32_t> visited;
        const auto unreadable =
            walkGuide(ng, [&](const NgEntry& e) { visited.push_back(e.offset()); });
        const WalkedOffsets walked = walkGuideOffsets(ng);
        EXPECT_EQ(walked.entries, visited) << ng.path();
        EXPECT_EQ(walked.unreadable, unreadable) << ng.path();
        EXPECT_FALSE(visited.empty()) << ng.path();
    }
}

} // namespace
} // namespace quillo
