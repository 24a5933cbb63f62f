/*
 * Checks that a handle told to hold its whole file reads its source once and answers later reads
 * from memory. The tests give the handle a byte source that counts its reads and keep a reference
 * to it, so the count can be checked while the handle owns the source. One test makes the first
 * read in three different ways; the other lets eight threads race for it. In both, the request to
 * hold the file comes before any read.
 */
#include "guide/guide_handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

namespace quillo {
namespace {

// Bytes in memory that count the reads made of them.
class CountingSource final : public ByteSource {
public:
    explicit CountingSource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    std::size_t readAt(std::uint64_t pos, std::span<std::uint8_t> out) const override {
        // Counted before the range check, so a read past the end counts as well.
        ++m_reads;
        // Without this return the subtraction below would wrap around for a position past the end.
        if (pos >= m_bytes.size()) return 0;
        const std::size_t n = std::min<std::uint64_t>(out.size(), m_bytes.size() - pos);
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(pos), n, out.begin());
        return n;
    }
    std::uint64_t size() const override { return m_bytes.size(); }
    int reads() const { return m_reads; }

private:
    std::vector<std::uint8_t> m_bytes;
    // Mutable because readAt is const, atomic because several threads may read at once.
    mutable std::atomic<int> m_reads = 0;
};

std::vector<std::uint8_t> countingBytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    // The values wrap after 255, so byte i holds i % 256: byte 999 is 231.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

// Asked to hold the file on its first read, the handle reads nothing until then, and then the
// whole file once, whichever of its reads comes first.
TEST(GuideHandle, HoldsTheWholeFileFromItsFirstReadOn) {
    const struct Case {
        const char* name;
        std::function<void(const GuideHandle&)> firstRead;
    } cases[] = {
        {"readAt",
         [](const GuideHandle& h) {
             std::vector<std::uint8_t> out(10);
             EXPECT_EQ(h.readAt(5, out), 10u);
             EXPECT_EQ(out[0], 5);
         }},
        {"size", [](const GuideHandle& h) { EXPECT_EQ(h.size(), 1000u); }},
        {"held", [](const GuideHandle& h) { EXPECT_EQ(h.held().size(), 1000u); }},
    };
    for (const Case& c : cases) {
        auto source = std::make_unique<CountingSource>(countingBytes(1000));
        // Taken before the move empties the pointer; the source itself stays where it is.
        const CountingSource& counted = *source;
        GuideHandle handle(std::move(source));
        handle.holdWholeFileOnFirstRead();
        EXPECT_EQ(counted.reads(), 0) << c.name;
        c.firstRead(handle);
        EXPECT_EQ(counted.reads(), 1) << c.name;
        ASSERT_EQ(handle.held().size(), 1000u) << c.name;
        EXPECT_EQ(handle.held()[999], static_cast<std::uint8_t>(999 % 256)) << c.name;
        std::vector<std::uint8_t> out(3);
        // Two of the 1000 bytes are left at 998, so asking for three gives a short count.
        EXPECT_EQ(handle.readAt(998, out), 2u) << c.name;
        EXPECT_EQ(counted.reads(), 1) << c.name;
    }
}

// Entries on several threads may make the first read together: the file is still read once.
TEST(GuideHandle, HoldsTheFileOnceWhenThreadsReadAtOnce) {
    auto source = std::make_unique<CountingSource>(countingBytes(1 << 16));
    const CountingSource& counted = *source;
    GuideHandle handle(std::move(source));
    handle.holdWholeFileOnFirstRead();
    std::atomic<int> right = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&handle, &right, t] {
            std::vector<std::uint8_t> out(1);
            // The threads only count successes; the checks wait until all of them are joined.
            if (handle.readAt(static_cast<std::uint64_t>(t), out) == 1 && out[0] == t) ++right;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(right, 8);
    EXPECT_EQ(counted.reads(), 1);
}

} // namespace
} // namespace quillo
