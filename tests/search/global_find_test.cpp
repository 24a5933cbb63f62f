// The walk of a global search: order, the short-only rule, cycles and stopping.
#include "search/global_find.h"
#include "support/guide_writer.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using testing::GuideWriter;
using testing::Target;

NgFile open(const GuideWriter& w) {
    NgFile ng = NgFile::fromBytes(w.build());
    ng.open();
    return ng;
}

SearchResult find(const NgFile& ng, const char* text, bool shortOnly,
                  std::function<bool()> poll = {}) {
    const Needle seek(QString::fromLatin1(text));
    GlobalFind walk(ng, seek, shortOnly, std::move(poll));
    return walk.searchAllMenus();
}

struct Fixture {
    GuideWriter w;
    int textOnlyTarget, inner, outer, second;
    Fixture() {
        textOnlyTarget = w.addLong({"the needle lives in a text", "hay"});
        inner = w.addShort({{"deep needle", Target::none()}, {"to text", Target::to(0)}});
        outer = w.addShort({{"nothing here", Target::to(0)},
                            {"go deeper", Target::to(1)},
                            {"zero", Target::at(0)}});
        second = w.addShort({{"needle again", Target::none()}, {"also NEEDLE", Target::none()}});
        w.addMenu({"One", {{"first", Target::to(outer)}, {"low", Target::at(12)}}, {}, {}});
        w.addMenu({"Two", {{"second", Target::to(second)}}, {}, {}});
    }
};

TEST(GlobalFind, DepthFirstInGuideOrder) {
    Fixture f;
    const NgFile ng = open(f.w);
    // Short only: the text is skipped, the inner list (below the first menu item) wins over the
    // second menu's list.
    EXPECT_EQ(find(ng, "needle", true), (SearchResult{f.w.offsetOf(f.inner), 1}));
    // With texts: the text the outer list's first item leads to comes first, at its offset.
    EXPECT_EQ(find(ng, "NEEDLE", false), (SearchResult{f.w.offsetOf(f.textOnlyTarget), 4}));
    EXPECT_EQ(find(ng, "also", true), (SearchResult{f.w.offsetOf(f.second), 2}));
    EXPECT_EQ(find(ng, "lives", true), SearchResult{});
    EXPECT_EQ(find(ng, "lives", false), (SearchResult{f.w.offsetOf(f.textOnlyTarget), 11}));
    EXPECT_EQ(find(ng, "absent", false), SearchResult{});
    EXPECT_EQ(find(ng, "   ", false), SearchResult{});
}

TEST(GlobalFind, ListsThatLeadBackToThemselvesEnd) {
    GuideWriter w;
    const int a = w.addShort({});
    const int b = w.addShort({});
    const int t = w.addLong({"only here: target"});
    w.entry(a).items = {{"to b", Target::to(b)}, {"to a", Target::to(a)}};
    w.entry(b).items = {
        {"back to a", Target::to(a)}, {"to b", Target::to(b)}, {"text", Target::to(t)}};
    w.addMenu({"M", {{"a", Target::to(a)}, {"b", Target::to(b)}}, {}, {}});
    const NgFile ng = open(w);
    EXPECT_EQ(find(ng, "nowhere", false), SearchResult{});
    EXPECT_EQ(find(ng, "target", false), (SearchResult{w.offsetOf(t), 11}));
    const Needle seek(QStringLiteral("nowhere"));
    GlobalFind walk(ng, seek, false, {});
    walk.searchAllMenus();
    EXPECT_EQ(walk.visited(), 3u);
}

TEST(GlobalFind, StopsWhenThePollSaysSo) {
    Fixture f;
    const NgFile ng = open(f.w);
    int polls = 0;
    EXPECT_EQ(find(ng, "needle", true, [&] { return ++polls >= 1; }), SearchResult{});
    EXPECT_EQ(polls, 1);
    polls = 0;
    EXPECT_EQ(find(ng, "also", true, [&] { return ++polls >= 2; }), SearchResult{});
    EXPECT_EQ(polls, 2);
}

TEST(GlobalFind, GuideWithoutMenusSearchesNothing) {
    GuideWriter w;
    w.addShort({{"needle", Target::none()}});
    const NgFile ng = open(w);
    EXPECT_EQ(find(ng, "needle", true), SearchResult{});
}

} // namespace
} // namespace quillo
