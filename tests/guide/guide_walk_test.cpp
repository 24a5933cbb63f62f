// The walk over every entry a guide's menus lead to.
#include "guide/guide_walk.h"
#include "guide_fixture.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace quillo
