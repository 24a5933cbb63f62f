// Quick find as the user types: answers narrowed from the last query's texts are those of a
// query of every text.
#include "guide-writer/guide_writer.h"
#include "guide/oem.h"
#include "match/quick_find_query.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quillo {
namespace {

using namespace testing;

// A library of some 300,000 lines of eight letters, most of them in falling order, so that many
// lines hold a query's letters (more than the fuzzy budget) but few hold them in the order
// typed: narrowing keeps those few, and the budget ends fuzzy searches.
struct Lines {
    TempDir dir;
    std::vector<LibraryGuide> guides;

    Lines() {
        std::mt19937 random(26);
        const auto pick = [&](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(random);
        };
        for (int g = 0; g < 10; ++g) {
            GuideWriter w;
            w.title = "Guide " + std::to_string(g);
            for (int m = 0; m < 5; ++m) {
                MenuSpec menu{"Menu " + std::to_string(m), {}, {}, {}};
                for (int i = 0; i < 12; ++i) {
                    std::vector<Link> lines;
                    for (int l = 0; l < 500; ++l) {
                        std::string text;
                        for (int n = 4 + pick(25); n > 0; --n)
                            text += static_cast<char>('a' + pick(8));
                        if (pick(50) != 0) std::sort(text.rbegin(), text.rend());
                        for (char& c : text) {
                            if (pick(6) == 0) c = static_cast<char>(c - 'a' + 'A');
                            if (pick(8) == 0) c = ' ';
                        }
                        lines.push_back({text, Target::none()});
                    }
                    const int list = w.addShort(std::move(lines));
                    w.entry(list).menu = static_cast<std::int16_t>(m);
                    w.entry(list).menuItem = static_cast<std::int16_t>(i);
                    menu.items.push_back({"Item " + std::to_string(i), Target::to(list)});
                }
                w.addMenu(std::move(menu));
            }
            guides.push_back({dir.write("g" + std::to_string(g) + ".ng", w.build()), u"Guide"});
        }
    }
};

const Lines& lines() {
    static const Lines built;
    return built;
}

// Types queries into one field: words that few lines hold in their order (the fuzzy budget
// ends their search), then random keys, mostly a letter more, sometimes one less, sometimes a
// new query; each answer is compared with that of a query of every text.
void typeAndCompare(const std::shared_ptr<const QuickFindIndex>& index, std::uint32_t seed,
                    int keys, std::size_t& narrowed) {
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    constexpr std::string_view kKeys = "abcdefghabcdefghAE ";
    constexpr std::string_view kWords[] = {"ababab", "abbaab", "cdcdc", "aBaBa b", "gagaga"};
    QuickFindQuery field(index);
    std::u16string typed;
    std::string_view word = kWords[seed % std::size(kWords)];
    for (int key = 0; key < keys; ++key) {
        if (!word.empty()) {
            if (key == 0) typed.clear();
            typed += static_cast<char16_t>(word.front());
            word.remove_prefix(1);
        } else {
            const int what = pick(20);
            if (what < 2 || typed.size() > 9) {
                typed.clear();
            } else if (what < 4 && !typed.empty()) {
                typed.pop_back();
            }
            typed += static_cast<char16_t>(
                kKeys[static_cast<std::size_t>(pick(static_cast<int>(kKeys.size())))]);
        }
        const std::size_t max =
            word.empty() && pick(4) == 0 ? 1 + static_cast<std::size_t>(pick(10)) : 50;
        const bool narrows = field.narrows();
        const std::vector<QuickFindResult> answer = field.find(typed, max);
        ASSERT_EQ(answer, index->query(typed, max))
            << "seed " << seed << " key " << key << " query '"
            << std::string(typed.begin(), typed.end()) << "' max " << max;
        if (narrows) ++narrowed;
    }
}

TEST(QuickFindQuery, NarrowedAnswersAreThoseOfEveryText) {
    const auto index = std::make_shared<const QuickFindIndex>(lines().guides);
    ASSERT_GT(index->size(), QuickFindIndex::kFuzzyLineBudget);
    std::size_t narrowed = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed)
        typeAndCompare(index, seed, 50, narrowed);
    // Most keys after the first few of a query narrow.
    EXPECT_GT(narrowed, 100U);
}

TEST(QuickFindQuery, NarrowsEachCodePageOfALibrary) {
    // Every other guide read in code page 850: an index of two parts.
    const auto& guides = lines().guides;
    const auto index = std::make_shared<const QuickFindIndex>(
        QuickFindIndex::inCodePages(guides, [&](const std::string& path) {
            const auto at = std::find_if(guides.begin(), guides.end(),
                                         [&](const LibraryGuide& g) { return g.path == path; });
            return (at - guides.begin()) % 2 == 0 ? codePageTable(850) : nullptr;
        }));
    std::size_t narrowed = 0;
    for (std::uint32_t seed = 11; seed <= 13; ++seed)
        typeAndCompare(index, seed, 40, narrowed);
    EXPECT_GT(narrowed, 20U);
}

TEST(QuickFindQuery, ANewIndexIsQueriedAfresh) {
    const auto index = std::make_shared<const QuickFindIndex>(lines().guides);
    QuickFindQuery field;
    EXPECT_TRUE(field.find(u"abc", 50).empty());
    field.setIndex(index);
    std::u16string typed;
    for (const char16_t c : std::u16string_view(u"abcdefgh")) {
        typed += c;
        field.find(typed, 50);
    }
    ASSERT_TRUE(field.narrows());
    // The same query of an index that holds nothing: what the last one held is not used.
    field.setIndex(std::make_shared<const QuickFindIndex>());
    EXPECT_FALSE(field.narrows());
    EXPECT_TRUE(field.find(typed + u"a", 50).empty());
}

} // namespace
} // namespace quillo
