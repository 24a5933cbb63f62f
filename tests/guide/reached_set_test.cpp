// The set of offsets a walk reached: the same answers as a plain set, a hash table while the
// offsets are few for the file's size, a bitmap of the file once they are many.
#include "guide/reached_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace quillo {
namespace {

struct SetCase {
    const char* name;
    std::size_t fileSize;
    std::size_t inserts;   // offsets added, some of them twice
    std::uint32_t spacing; // 0: random offsets; else every `spacing` bytes, in a shuffled order
    bool bitmap;           // what the set ends as
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name;
}

const SetCase kSetCases[] = {
    {"empty", 1000, 0, 0, false},
    {"a few in a small file", 600, 20, 0, false},
    {"many in a small file", 600, 40, 0, true},
    {"records of a large guide", std::size_t{1} << 30, 20000, 52000, false},
    {"random in a large guide", std::size_t{1} << 30, 50000, 0, false},
    {"a record every few bytes", 1 << 20, 200000, 5, true},
    {"every byte of a small file", 4096, 4096, 1, true},
};

class ReachedSets : public ::testing::TestWithParam<SetCase> {};

TEST_P(ReachedSets, AnswerAsAPlainSetAndTakeMemoryByHowMany) {
    const SetCase& c = GetParam();
    std::mt19937 rng(7);
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < c.inserts; ++i)
        offsets.push_back(c.spacing == 0
                              ? static_cast<std::uint32_t>(rng() % c.fileSize)
                              : static_cast<std::uint32_t>((i * c.spacing) % c.fileSize));
    std::shuffle(offsets.begin(), offsets.end(), rng);
    // Each offset a second time now and then, as links lead to a record twice.
    for (std::size_t i = 0; i < offsets.size(); i += 3)
        offsets.push_back(offsets[i]);
    ReachedSet set(c.fileSize);
    std::set<std::uint32_t> plain;
    for (const std::uint32_t o : offsets)
        ASSERT_EQ(set.insert(o), plain.insert(o).second) << o;
    EXPECT_EQ(set.size(), plain.size());
    EXPECT_EQ(set.isBitmap(), c.bitmap);
    for (std::uint32_t probe = 0; probe < 5000; ++probe) {
        const auto o = static_cast<std::uint32_t>(rng() % c.fileSize);
        EXPECT_EQ(set.contains(o), plain.count(o) == 1) << o;
    }
    for (const std::uint32_t o : plain)
        EXPECT_TRUE(set.contains(o)) << o;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReachedSets, ::testing::ValuesIn(kSetCases), [](const auto& param) {
    std::string name = param.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

} // namespace
} // namespace quillo
