// Searching many guides on many threads: the order of the hits, batches, failures, stopping.
#include "guide-writer/guide_writer.h"
#include "match/library_search.h"
#include "support/code_page_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>

namespace quillo {
namespace {

using namespace testing;

// A guide whose `lists` lists of `items` items each hold "hit <guide>.<list>.<item>".
std::vector<std::uint8_t> guideOfHits(int guide, int lists, int items) {
    // Gives lists * items hits. The menu names the lists in the order they are made, so walk order
    // is the order of the numbers in the texts, and a test can tell from a hit's text where it
    // must stand.
    GuideWriter w;
    w.title = "Guide " + std::to_string(guide);
    MenuSpec menu{"M", {}, {}, {}};
    for (int l = 0; l < lists; ++l) {
        std::vector<Link> links;
        for (int i = 0; i < items; ++i)
            links.push_back(
                {"hit " + std::to_string(guide) + "." + std::to_string(l) + "." + std::to_string(i),
                 {}});
        menu.items.push_back({"list", Target::to(w.addShort(std::move(links)))});
    }
    w.addMenu(std::move(menu));
    return w.build();
}

// Fourteen paths, of which twelve are guides. The missing file comes after guide 4 and so has
// index 5, and the file that is no guide comes after guide 7 and has index 9. From there on a
// guide's number and its path's index differ by two: guide 11 is path 13.
struct Library {
    TempDir dir;
    std::vector<std::string> paths;
    Library() {
        for (int g = 0; g < 12; ++g) {
            // Guide g has 3 + g lists, so the work per guide is uneven, from 21 hits in the first
            // to 98 in the last. Threads therefore need not finish in the order in which they
            // began.
            paths.push_back(dir.write("g" + std::to_string(g) + ".ng", guideOfHits(g, 3 + g, 7)));
            if (g == 4) paths.push_back(dir.path("missing.ng"));
            if (g == 7) paths.push_back(dir.write("text.ng", {'n', 'o', 't', ' ', 'a', ' ', 'g'}));
        }
    }
};

const Matcher& hitMatcher() {
    // Compiled once, on first use, and then shared by the tests and by all threads of a search.
    // The capitals find the small "hit" of the guides because the default options ignore case.
    static const Matcher m = std::get<Matcher>(Matcher::compile(u"HIT", MatchOptions{}));
    return m;
}

TEST(LibrarySearch, SameHitsInGuideOrderOnAnyNumberOfThreads) {
    Library lib;
    LibrarySearchOptions one;
    // The search on one thread is the measure for the others, so its order and its failures are
    // checked in detail first.
    one.threads = 1;
    const auto alone = searchGuides(lib.paths, hitMatcher(), one);
    EXPECT_FALSE(alone.stopped);
    std::size_t expected = 0;
    for (int g = 0; g < 12; ++g)
        expected += static_cast<std::size_t>((3 + g) * 7);
    ASSERT_EQ(alone.hits.size(), expected);
    // Guide order, then walk order: the lists in menu order, their items in turn.
    EXPECT_EQ(alone.hits.front().text, u"hit 0.0.0");
    // Each list has seven items, so hit 7 is the first of the second list.
    EXPECT_EQ(alone.hits[7].text, u"hit 0.1.0");
    // Guide 11 has 14 lists, numbered 0 to 13, of items 0 to 6.
    EXPECT_EQ(alone.hits.back().text, u"hit 11.13.6");
    EXPECT_TRUE(
        std::is_sorted(alone.hits.begin(), alone.hits.end(),
                       [](const Hit& a, const Hit& b) { return a.guideIndex < b.guideIndex; }));
    // A file that cannot be opened does not end the search. Failures are listed in path order,
    // each with its own reason.
    ASSERT_EQ(alone.failures.size(), 2U);
    EXPECT_EQ(alone.failures[0].path, lib.paths[5]);
    EXPECT_EQ(alone.failures[0].error, OpenError::Missing);
    EXPECT_EQ(alone.failures[1].path, lib.paths[9]);
    EXPECT_EQ(alone.failures[1].error, OpenError::NotAGuide);

    for (const unsigned threads : {2U, 8U, 0U}) {
        LibrarySearchOptions many;
        many.threads = threads;
        const auto result = searchGuides(lib.paths, hitMatcher(), many);
        // Compares whole hits in sequence, so a guide that is finished early must still take its
        // place by path and not by time.
        EXPECT_EQ(result.hits, alone.hits) << threads;
        ASSERT_EQ(result.failures.size(), 2U);
        // The index counts all paths given, including those that failed.
        EXPECT_EQ(result.failures[1].guide, 9U);
    }
}

TEST(LibrarySearch, BatchesHoldEveryHitOnceEachOfOneGuide) {
    Library lib;
    LibrarySearchOptions options;
    options.threads = 4;
    // Seven items to a list do not divide by five, so batches cannot simply follow the lists, and
    // the last one of a guide may be smaller.
    options.batchSize = 5;
    std::vector<std::vector<Hit>> batches;
    std::mutex check; // the handler is never called twice at once; the lock only guards the test
    const auto result =
        searchGuides(lib.paths, hitMatcher(), options, {}, [&](std::vector<Hit>&& batch) {
            // Tries the lock and does not wait for it. If two calls overlapped, a waiting lock
            // would quietly put them in turn, whereas here the second fails to get it and the test
            // says so.
            const std::unique_lock lock(check, std::try_to_lock);
            EXPECT_TRUE(lock.owns_lock());
            batches.push_back(std::move(batch));
        });
    std::vector<Hit> gathered;
    for (const auto& b : batches) {
        // Must hold before front() is used below, which is undefined on an empty vector.
        ASSERT_FALSE(b.empty());
        EXPECT_LE(b.size(), 5U);
        EXPECT_TRUE(std::all_of(b.begin(), b.end(), [&](const Hit& h) {
            return h.guideIndex == b.front().guideIndex;
        }));
        gathered.insert(gathered.end(), b.begin(), b.end());
    }
    // Batches of different guides may arrive mixed. The stable sort brings the guides into order
    // but keeps the order of arrival within each, so the comparison also shows that the batches of
    // one guide came in walk order.
    std::stable_sort(gathered.begin(), gathered.end(),
                     [](const Hit& a, const Hit& b) { return a.guideIndex < b.guideIndex; });
    EXPECT_EQ(gathered, result.hits);
}

// Taken batch by batch, the hits are not kept a second time: the result holds none, and the
// batches are those of a search that keeps them.
TEST(LibrarySearch, HitsTakenInBatchesAreNotKept) {
    const Library lib;
    LibrarySearchOptions options;
    options.threads = 2;
    options.batchSize = 3;
    // This search runs without a handler and keeps its hits, which gives the full list to compare
    // with.
    const auto kept = searchGuides(lib.paths, hitMatcher(), options);
    options.keepHits = false;
    std::vector<std::vector<Hit>> batches;
    const auto result =
        searchGuides(lib.paths, hitMatcher(), options, {}, [&](std::vector<Hit>&& batch) {
            EXPECT_LE(batch.size(), 3U);
            batches.push_back(std::move(batch));
        });
    EXPECT_TRUE(result.hits.empty());
    std::vector<Hit> gathered;
    for (const auto& b : batches)
        gathered.insert(gathered.end(), b.begin(), b.end());
    std::stable_sort(gathered.begin(), gathered.end(),
                     [](const Hit& a, const Hit& b) { return a.guideIndex < b.guideIndex; });
    EXPECT_EQ(gathered, kept.hits);
    // Failures are still reported in the result when the hits are not kept.
    ASSERT_EQ(result.failures.size(), kept.failures.size());
    EXPECT_EQ(result.failures[0].path, kept.failures[0].path);
}

TEST(LibrarySearch, StopEndsTheSearchAndNoBatchFollows) {
    Library lib;
    LibrarySearchOptions options;
    options.threads = 3;
    options.batchSize = 1;
    std::stop_source stop;
    int batches = 0;
    const auto result =
        searchGuides(lib.paths, hitMatcher(), options, stop.get_token(), [&](std::vector<Hit>&&) {
            ++batches;
            // The stop is requested from inside the handler, during the first batch. With three
            // threads at work others may have hits ready by then, yet none may be handed over
            // afterwards, so the count stays at 1.
            stop.request_stop();
        });
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(batches, 1);
    // The whole library holds 714 hits, so fewer than 100 shows that the search ended early and
    // did not merely fall silent.
    EXPECT_LT(result.hits.size(), 100U);
}

TEST(LibrarySearch, EveryGuideIsToldDoneOnceAfterItsLastBatch) {
    Library lib;
    for (const bool keepHits : {true, false}) {
        LibrarySearchOptions options;
        options.threads = 4;
        options.batchSize = 3;
        options.keepHits = keepHits;
        // The set answers whether a guide was already told done, while the vector beside it keeps
        // repeats that a set would hide.
        std::set<std::size_t> done;
        std::vector<std::size_t> told;
        std::vector<Hit> handedOn;
        const auto result = searchGuides(
            lib.paths, hitMatcher(), options, {},
            [&](std::vector<Hit>&& batch) {
                // Batches hold hits of one guide only, so the first hit speaks for all. A batch
                // that came after its guide was told done would fail here.
                EXPECT_FALSE(done.count(batch.front().guideIndex)) << batch.front().guideIndex;
                handedOn.insert(handedOn.end(), batch.begin(), batch.end());
            },
            [&](std::size_t guide) {
                done.insert(guide);
                told.push_back(guide);
            });
        // Guides finish in any order, so the numbers are sorted before they are compared with 0 to
        // 13. Both paths that cannot be opened are among them: they are told done too.
        std::sort(told.begin(), told.end());
        std::vector<std::size_t> all(lib.paths.size());
        std::iota(all.begin(), all.end(), std::size_t{0});
        EXPECT_EQ(told, all);
        std::stable_sort(handedOn.begin(), handedOn.end(),
                         [](const Hit& a, const Hit& b) { return a.guideIndex < b.guideIndex; });
        // Without its hits kept, the result holds none: they went to the handler only.
        EXPECT_EQ(result.hits, keepHits ? handedOn : std::vector<Hit>{});
        // Guide g has 3 + g lists of 7 items: 7 * (12 * 3 + 0 + 1 + ... + 11) hits in all.
        EXPECT_EQ(handedOn.size(), 7u * (12u * 3u + 66u));
        EXPECT_EQ(result.failures.size(), 2u);
    }
}

// Guides in three code pages: each is read in the one given for it, so that each word is found
// in its guide only and the hit shows it as written; read all in 437, none is found.
TEST(LibrarySearch, EachGuideIsReadInTheCodePageGivenForIt) {
    TempDir dir;
    std::vector<std::string> paths;
    for (const ForeignGuide& guide : kThreeCodePages)
        paths.push_back(dir.write(
            std::to_string(guide.codePage) + ".ng",
            guideInCodePage(guide.codePage, "Guide", {u"x", std::u16string(guide.sentence)})));
    LibrarySearchOptions own;
    own.threads = 2;
    // Counts, for each guide, how often its code page was asked for.
    std::vector<std::size_t> asked(paths.size());
    // The index is the place in the paths, which were filled in the order of kThreeCodePages, so
    // the same index finds the guide's code page.
    own.codePageOf = [&](std::size_t i) {
        ++asked[i];
        return codePageTable(kThreeCodePages[i].codePage);
    };
    // Sets no codePageOf, so its searches do not add to the counts.
    LibrarySearchOptions all437;
    for (std::size_t i = 0; i < kThreeCodePages.size(); ++i) {
        SCOPED_TRACE(kThreeCodePages[i].codePage);
        const Matcher matcher = std::get<Matcher>(
            Matcher::compile(std::u16string(kThreeCodePages[i].word), MatchOptions{}));
        const auto result = searchGuides(paths, matcher, own);
        // The search goes through all three guides, and only the one whose code page holds this
        // word may give a hit.
        ASSERT_EQ(result.hits.size(), 1u);
        EXPECT_EQ(result.hits[0].guideIndex, i);
        EXPECT_EQ(result.hits[0].line, 2);
        EXPECT_EQ(result.hits[0].text, kThreeCodePages[i].sentence);
        EXPECT_TRUE(searchGuides(paths, matcher, all437).hits.empty());
    }
    // One search per word is made with these options, and each asks once per guide, so every count
    // equals the number of words.
    EXPECT_EQ(asked, std::vector<std::size_t>(paths.size(), kThreeCodePages.size()));
}

// A line on which the pattern meets a matching limit ends the search of its guide, which says
// where and why; the hits before it and the other guides' hits are all there.
TEST(LibrarySearch, AMatchingLimitIsToldWithItsPlace) {
    TempDir dir;
    GuideWriter w;
    w.title = "Runaway";
    const int before = w.addShort({{"xxy before", {}}});
    // The forty x can be shared out among the nested repeats in a huge number of ways, and all
    // fail because a dash follows them. The y after the dash means that the line cannot be ruled
    // out merely for lacking one. The items around it match at once: in "xxy" each x+ takes one x.
    const int runaway =
        w.addShort({{"xxy", {}}, {std::string(40, 'x') + "-y", {}}, {"xxy after", {}}});
    // Puts this list under the second menu item, which the place "second" below relies on.
    w.entry(runaway).menuItem = 1;
    w.addMenu({"Menu", {{"first", Target::to(before)}, {"second", Target::to(runaway)}}, {}, {}});
    const std::vector<std::string> paths{dir.write("g0.ng", guideOfHits(0, 2, 3)),
                                         dir.write("runaway.ng", w.build()),
                                         dir.write("g2.ng", guideOfHits(2, 2, 3))};
    const Matcher matcher = std::get<Matcher>(
        Matcher::compile(u"hit|(x+x+)+y", MatchOptions{PatternSyntax::Regex, true}));
    // The outcome must be the same whether one thread reads the guides in turn or each guide can
    // have its own.
    for (const unsigned threads : {1u, 3u}) {
        LibrarySearchOptions options;
        options.threads = threads;
        std::vector<GaveUp> told;
        options.onGaveUp = [&](GaveUp&& gaveUp) { told.push_back(std::move(gaveUp)); };
        const auto result = searchGuides(paths, matcher, options);
        // Giving up on one guide does not count as stopping the search.
        EXPECT_FALSE(result.stopped);
        ASSERT_EQ(result.gaveUp.size(), std::size_t{1});
        const GaveUp& gaveUp = result.gaveUp[0];
        EXPECT_EQ(gaveUp.guideIndex, std::size_t{1});
        EXPECT_EQ(gaveUp.file, paths[1]);
        EXPECT_EQ(gaveUp.offset, w.offsetOf(runaway));
        EXPECT_EQ(gaveUp.kind, HitKind::List);
        // The line of forty x is the second item of its list, counted from 1.
        EXPECT_EQ(gaveUp.line, 2);
        EXPECT_EQ(gaveUp.where, u"Runaway \u00bb Menu \u00bb second");
        EXPECT_EQ(gaveUp.why, "match limit exceeded");
        // The handler is told the same as the result holds, once and with equal contents.
        EXPECT_EQ(told, result.gaveUp);
        // The runaway guide's hits up to the line, and every hit of the others.
        std::vector<std::u16string> runawayHits;
        std::size_t others = 0;
        for (const Hit& hit : result.hits) {
            if (hit.guideIndex == 1) {
                runawayHits.push_back(hit.text);
                // A hit in the list that was given up must lie before the line in question; hits
                // in the guide's other list may have any line.
                EXPECT_TRUE(hit.offset != gaveUp.offset || hit.line < gaveUp.line);
            } else {
                ++others;
            }
        }
        // "xxy after" would match as well but stands behind the runaway line, so it is never
        // reached.
        EXPECT_EQ(runawayHits, (std::vector<std::u16string>{u"xxy before", u"xxy"}));
        // Two other guides of two lists with three items each: 2 * 2 * 3 = 12. The one listed
        // after the runaway guide is searched in full.
        EXPECT_EQ(others, std::size_t{12});
    }
}

TEST(LibrarySearch, NoGuidesNoHits) {
    // With no paths at all the search returns at once as a complete one: empty and not stopped.
    const auto result = searchGuides({}, hitMatcher(), {});
    EXPECT_TRUE(result.hits.empty());
    EXPECT_FALSE(result.stopped);
}

} // namespace
} // namespace quillo
