// The walk of a global search: order, the short-only rule, cycles and stopping.
#include "guide-writer/guide_writer.h"
#include "search/global_find.h"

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

// Each entry holds a word of its own, so a search for it tells where the walk found it and how
// many entries it had looked at by then: the walk goes depth first, items in order, each entry
// once, through lists that lead back, sideways and to themselves.
TEST(GlobalFind, VisitsEachEntryOnceInDepthFirstOrder) {
    GuideWriter w;
    const int a = w.addShort({});
    const int b = w.addShort({});
    const int c = w.addShort({});
    const int d = w.addShort({});
    const int e = w.addLong({"line", "an echo here"});
    const int f = w.addLong({"foxtrot"});
    w.entry(a).items = {
        {"alpha", Target::to(b)}, {"on to c", Target::to(c)}, {"self", Target::to(a)}};
    w.entry(b).items = {
        {"nowhere", Target::none()}, {"bravo", Target::to(e)}, {"c", Target::to(c)}};
    w.entry(c).items = {{"up", Target::to(a)}, {"charlie", Target::to(e)}};
    w.entry(d).items = {
        {"c again", Target::to(c)}, {"low", Target::at(7)}, {"delta", Target::to(f)}};
    w.addMenu({"M", {{"a", Target::to(a)}, {"c", Target::to(c)}}, {}, {}});
    w.addMenu({"N", {{"d", Target::to(d)}, {"f", Target::to(f)}}, {}, {}});
    const NgFile ng = open(w);
    const struct {
        const char* word;
        int entry;
        int position;
        std::size_t visited; // entries looked at when the hit is found
    } cases[] = {
        {"alpha", a, 1, 1},   {"bravo", b, 2, 2}, {"echo", e, 9, 3},
        {"charlie", c, 2, 4}, {"delta", d, 3, 5}, {"foxtrot", f, 0, 6},
    };
    for (const auto& hit : cases) {
        const Needle seek(QString::fromLatin1(hit.word));
        GlobalFind walk(ng, seek, false, {});
        EXPECT_EQ(walk.searchAllMenus(), (SearchResult{w.offsetOf(hit.entry), hit.position}))
            << hit.word;
        EXPECT_EQ(walk.visited(), hit.visited) << hit.word;
    }
    const Needle missing(QStringLiteral("missing"));
    GlobalFind walk(ng, missing, false, {});
    EXPECT_EQ(walk.searchAllMenus(), SearchResult{});
    EXPECT_EQ(walk.visited(), 6u);
}

// A menu item leads to a list whose one item leads to the next list, and so on, deeper than a
// walk that called itself once per list could go on the thread's stack.
TEST(GlobalFind, ChainOfListsAsDeepAsTheFileHolds) {
    constexpr int kDepth = 30000;
    GuideWriter w;
    for (int i = 0; i < kDepth; ++i)
        w.addShort({{"down", i + 1 < kDepth ? Target::to(i + 1) : Target::none()}});
    w.entry(kDepth - 1).items = {{"the bottom", Target::none()}};
    w.addMenu({"M", {{"top", Target::to(0)}}, {}, {}});
    const NgFile ng = open(w);
    const Needle bottom(QStringLiteral("bottom"));
    GlobalFind found(ng, bottom, true, {});
    EXPECT_EQ(found.searchAllMenus(), (SearchResult{w.offsetOf(kDepth - 1), 1}));
    EXPECT_EQ(found.visited(), static_cast<std::size_t>(kDepth));
    const Needle missing(QStringLiteral("missing"));
    GlobalFind walk(ng, missing, false, {});
    EXPECT_EQ(walk.searchAllMenus(), SearchResult{});
    EXPECT_EQ(walk.visited(), static_cast<std::size_t>(kDepth));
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
