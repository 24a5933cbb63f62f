// The walk over every entry a guide's menus lead to.
#include "guide/guide_walk.h"
#include "guide_fixture.h"
#include "support/real_guides.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>

namespace quillo {
namespace {

using namespace testing;

// The menu leads to a twice, and the list links back to a and to itself, so a walk that forgot
// where it had been would visit entries again or never end. Links to nothing are left out of the
// unreadable offsets, which are expected in ascending order.
TEST(GuideWalk, ReachesEveryLinkOnceAndReportsUnreadableOffsets) {
    GuideWriter w;
    // Target::to(2) names the third entry added, the list below, before it exists. Adding another
    // entry ahead of that list would make both uses of 2 point elsewhere.
    const int a = w.addLong({"a"}, {{"to list", Target::to(2)}, {"zero", Target::at(0)}});
    const int b = w.addLong({"b"});
    const int list = w.addShort({{"back to a", Target::to(a)},
                                 {"nowhere", Target::none()},
                                 {"beyond", Target::at(99999999)},
                                 {"self", Target::to(2)}});
    // No link leads here although the record lies between reached ones, so the walk must follow
    // links and not the order of the file.
    const int orphan = w.addLong({"never reached"});
    const int c = w.addLong({"c"});
    w.chain({a, b});
    // b is reached only through a's next link and c only through b's, so this covers links that no
    // menu or item names.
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
    // With no menu to start from, the one root is the first record, which here is entry a.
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
            // The entry that ends the walk has already been recorded. With 2 wanted, a gives 1 < 2
            // and the walk goes on, b gives 2 < 2 and it stops, leaving a and b.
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
    // An entry's own items come first, then its neighbours, and targets of nothing are dropped.
    // The offsets need not hold records, since the links are only collected here.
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

// Offsets reached many times, of every kind (records, bytes inside records, beyond the file,
// below zero, the least int32_t), thousands of them: each is visited or reported once.
TEST(GuideWalk, ManyOffsetsOfEveryKindAreReachedOnce) {
    GuideWriter w;
    const int a = w.addLong({"a"});
    const int b = w.addLong({"b"});
    std::vector<std::int32_t> odd = {std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(), -2, 0, 377};
    for (std::int32_t i = 0; i < 2000; ++i)
        odd.push_back(1000000 + 7 * i);
    // Two lists lead to all of them, and each list is reached twice.
    std::vector<int> lists;
    for (int round = 0; round < 2; ++round) {
        std::vector<Link> items;
        for (const std::int32_t o : odd)
            items.push_back({"x", Target::at(o)});
        items.push_back({"a", Target::to(a)});
        items.push_back({"b", Target::to(b)});
        lists.push_back(w.addShort(std::move(items)));
    }
    w.addMenu({"M",
               {{"one", Target::to(lists[0])},
                {"two", Target::to(lists[1])},
                {"one again", Target::to(lists[0])}},
               {},
               {}});
    const NgFile ng = openBytes(w.build());
    // A byte inside a record is a record as far as the walk knows: it is visited, once.
    const std::int32_t inside = w.offsetOf(a) + 1;

    std::map<std::int32_t, int> visits;
    const auto unreadable =
        walkGuideOffsets(ng, [&](std::int32_t offset, std::vector<std::int32_t>& links) {
            ++visits[offset];
            if (offset != w.offsetOf(lists[0]) && offset != w.offsetOf(lists[1])) return true;
            links = ng.linksAt(offset);
            links.push_back(inside);
            return true;
        });
    const std::map<std::int32_t, int> expected = {{w.offsetOf(lists[0]), 1},
                                                  {w.offsetOf(lists[1]), 1},
                                                  {w.offsetOf(a), 1},
                                                  {w.offsetOf(b), 1},
                                                  {inside, 1}};
    EXPECT_EQ(visits, expected);
    std::sort(odd.begin(), odd.end());
    EXPECT_EQ(unreadable, odd);
}

// What a record's layout holds, for comparing two readings of it.
std::string described(const RecordLayout& r) {
    std::string d = std::to_string(r.isShort) + " " + std::to_string(r.firstString) + " " +
                    std::to_string(r.count) + " " + std::to_string(r.seeAlsoCount) + " " +
                    std::to_string(r.parent) + " " + std::to_string(r.previous) + " " +
                    std::to_string(r.next) + " " + std::to_string(r.menu) + " " +
                    std::to_string(r.menuItem) + " body " +
                    std::string(r.body.begin(), r.body.end()) + " see " +
                    std::string(r.seeAlso.begin(), r.seeAlso.end()) + " links";
    for (const std::int32_t l : r.links)
        d += " " + std::to_string(l);
    return d;
}

// How the guide holds its file while its records' layouts are read.
enum class Holding { Whole, ByRecords };

class RecordLayoutAt : public ::testing::TestWithParam<Holding> {};

// The layout a guide reads at an offset is the one read from the file's bytes, at every offset
// of random records (damaged ones, and records cut short by the end of the file, among them),
// whether the guide holds its file or reads each record from it.
TEST_P(RecordLayoutAt, IsTheLayoutOfTheStoredBytes) {
    TempDir dir;
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        const auto bytes = randomRecordsGuide(seed, 6000);
        const std::string path = dir.write("g" + std::to_string(seed) + ".ng", bytes);
        const NgFile ng =
            GetParam() == Holding::Whole ? NgFile::readWhole(path) : NgFile::openedByRecords(path);
        ASSERT_FALSE(ng.error());
        EXPECT_EQ(ng.storedBytes().empty(), GetParam() == Holding::ByRecords);
        const Bytes file(bytes.data(), bytes.size());
        RecordLayout expected;
        RecordLayout read;
        for (std::int32_t o = 0; o <= static_cast<std::int32_t>(bytes.size()) + 2; ++o) {
            const bool there = readRecordLayout(file, o, expected);
            read.links = {-7}; // left as it was where no record lies
            ASSERT_EQ(ng.layoutAt(o, read), there) << o;
            if (there)
                ASSERT_EQ(described(read), described(expected)) << o;
            else
                ASSERT_EQ(read.links, std::vector<std::int32_t>{-7}) << o;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Holdings, RecordLayoutAt,
                         ::testing::Values(Holding::Whole, Holding::ByRecords),
                         [](const ::testing::TestParamInfo<Holding>& holding) {
                             return holding.param == Holding::Whole ? "Whole" : "ByRecords";
                         });

} // namespace
} // namespace quillo
