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

// A file's bytes as a source that claims `size` bytes and maps (when it may) to the bytes it
// holds, counting its reads and mappings.
class MappableSource final : public ByteSource {
public:
    MappableSource(std::vector<std::uint8_t> bytes, std::uint64_t size, bool mayMap)
        : m_bytes(std::move(bytes)), m_size(size), m_mayMap(mayMap) {}
    std::size_t readAt(std::uint64_t pos, std::span<std::uint8_t> out) const override {
        ++m_reads;
        if (pos >= m_bytes.size()) return 0;
        const std::size_t n = std::min<std::uint64_t>(out.size(), m_bytes.size() - pos);
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(pos), n, out.begin());
        return n;
    }
    std::uint64_t size() const override { return m_size; }
    std::unique_ptr<MappedBytes> map() const override {
        ++m_maps;
        if (!m_mayMap) return nullptr;
        struct Mapping final : MappedBytes {
            Bytes held;
            Bytes bytes() const override { return held; }
        };
        auto mapping = std::make_unique<Mapping>();
        mapping->held = Bytes(m_bytes.data(), m_bytes.size());
        return mapping;
    }
    int reads() const { return m_reads; }
    int maps() const { return m_maps; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_size;
    bool m_mayMap;
    mutable int m_reads = 0;
    mutable int m_maps = 0;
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

// A file is read whole up to the limit and mapped above it, or at any size when asked; one that
// cannot be mapped is read whole when it is small enough, and otherwise left to reads.
TEST(GuideHandle, ReadsSmallFilesAndMapsLargeOnes) {
    constexpr std::uint64_t kLarge = GuideHandle::kWholeFileLimit + 1;
    const struct Case {
        const char* name;
        std::uint64_t size;
        bool mapAtAnySize;
        bool mayMap;
        int maps;  // how many mappings were asked for
        int reads; // how many reads the hold made
        bool held;
    } cases[] = {
        {"small", 1000, false, true, 0, 1, true},
        {"small, mapped at any size", 1000, true, true, 1, 0, true},
        {"small, mapped at any size, no mapping", 1000, true, false, 1, 1, true},
        {"at the limit", GuideHandle::kWholeFileLimit, false, true, 0, 1, true},
        {"large", kLarge, false, true, 1, 0, true},
        {"large, no mapping", kLarge, false, false, 1, 0, false},
        {"large, mapped at any size, no mapping", kLarge, true, false, 1, 0, false},
    };
    for (const Case& c : cases) {
        // The bytes themselves are few; the size the source claims decides.
        auto source = std::make_unique<MappableSource>(countingBytes(1000), c.size, c.mayMap);
        const MappableSource& counted = *source;
        GuideHandle handle(std::move(source));
        if (c.mapAtAnySize) handle.mapAtAnySize();
        handle.holdWholeFile();
        EXPECT_EQ(counted.maps(), c.maps) << c.name;
        EXPECT_EQ(counted.reads(), c.reads) << c.name;
        EXPECT_EQ(handle.held().empty(), !c.held) << c.name;
        // Held or not, a read gives the file's bytes.
        std::vector<std::uint8_t> out(3);
        EXPECT_EQ(handle.readAt(997, out), 3u) << c.name;
        EXPECT_EQ(out[2], static_cast<std::uint8_t>(999 % 256)) << c.name;
        if (c.held) {
            EXPECT_EQ(handle.held().size(), 1000u) << c.name;
        }
        handle.close();
        EXPECT_TRUE(handle.held().empty()) << c.name;
        EXPECT_EQ(handle.readAt(0, out), 0u) << c.name;
    }
}

} // namespace
} // namespace quillo
