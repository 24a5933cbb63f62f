// Guides held by a mapping of their file: above the whole-file limit, or at any size when a guide
// is mapped whole. Either way the guide reads as the same bytes read into memory do.
#include "guide/byte_source.h"
#include "guide/guide_handle.h"
#include "guide/guide_walk.h"
#include "guide/mapping_guard.h"
#include "guide/ng_file.h"
#include "guide/resident_window.h"
#include "guide_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>

namespace quillo {
namespace {

using namespace testing;

// What a walk of the guide shows of each entry it reaches, in walk order.
std::vector<std::u16string> walked(const NgFile& ng) {
    std::vector<std::u16string> seen;
    walkGuide(ng, [&](const NgEntry& e) {
        std::u16string shown = std::u16string(e.header().begin(), e.header().end());
        shown += e.text();
        for (std::size_t i = 0; i < e.items().size(); ++i)
            shown += std::u16string(e.items()[i]) + u'|';
        for (std::size_t i = 0; i < e.seeAlso().size(); ++i)
            shown += std::u16string(e.seeAlso()[i]) + u'|';
        seen.push_back(std::move(shown));
    });
    return seen;
}

// Mappings are made only in a process that has said how to end when a mapped file is cut short.
void guardMappings() {
    onMappedFileCutShort("a mapped guide was cut short\n", 3);
}

#ifndef _WIN32

// A process that has not said how to end when a mapped file is cut short (the viewer) reads its
// files instead of mapping them: a guide copied over while it is open must not stop it. Run in
// a process of its own, where no other test has set the guard.
TEST(MappedFileDeathTest, NothingIsMappedUntilTheProcessIsGuarded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string path = dir.write("g.ng", std::vector<std::uint8_t>(4096, 'x'));
    EXPECT_EXIT(
        {
            if (mappedFilesAreGuarded()) std::_Exit(4);
            auto opened = openFileSource(path);
            const auto& source = *std::get<std::unique_ptr<ByteSource>>(opened);
            if (source.map()) std::_Exit(5);
            guardMappings();
            std::_Exit(source.map() ? 0 : 6);
        },
        ::testing::ExitedWithCode(0), "");
}

// A mapping holds what the file holds when it is made, never more: a page beyond the end of a
// file that was cut short could not be read.
TEST(MappedFile, HoldsWhatTheFileHoldsWhenMapped) {
    guardMappings();
    TempDir dir;
    std::vector<std::uint8_t> bytes(10000);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
    const std::string path = dir.write("f", bytes);
    auto opened = openFileSource(path);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ByteSource>>(opened));
    const ByteSource& source = *std::get<std::unique_ptr<ByteSource>>(opened);
    const auto whole = source.map();
    ASSERT_TRUE(whole);
    EXPECT_TRUE(std::ranges::equal(whole->bytes(), bytes));
    std::filesystem::resize_file(path, 4096);
    const auto cut = source.map();
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->bytes().size(), 4096u);
    EXPECT_TRUE(std::equal(cut->bytes().begin(), cut->bytes().end(), bytes.begin()));
    std::filesystem::resize_file(path, 0);
    EXPECT_FALSE(source.map());
}

// A tool that maps a guide ends with its message and status when the file is cut short under
// the mapping, instead of dying of SIGBUS.
TEST(MappedFileDeathTest, AFileCutShortUnderItsMappingEndsWithTheMessage) {
    TempDir dir;
    const std::string path = dir.write("g.ng", std::vector<std::uint8_t>(3 * 4096, 'x'));
    EXPECT_EXIT(
        {
            onMappedFileCutShort("g.ng: cut short\n", 3);
            auto opened = openFileSource(path);
            const auto mapping = std::get<std::unique_ptr<ByteSource>>(opened)->map();
            if (!mapping) std::_Exit(4);
            std::filesystem::resize_file(path, 0);
            const volatile std::uint8_t* last = mapping->bytes().data() + 3 * 4096 - 1;
            if (*last == 'x') std::_Exit(5);
            std::_Exit(6);
        },
        ::testing::ExitedWithCode(3), "g.ng: cut short");
}

// A guide larger than the whole-file limit (its tail a hole) is held whole by every way of
// opening it, so that the stored-bytes searches and dumps read it as they read a smaller one.
TEST(MappedFile, AGuideAboveTheWholeFileLimitIsHeldWhole) {
    guardMappings();
    TempDir dir;
    const std::vector<std::uint8_t> bytes = makeLargeGuide(64 << 10, 3);
    const std::string path = dir.write("large.ng", bytes);
    const std::uint64_t size = GuideHandle::kWholeFileLimit + 4096;
    std::filesystem::resize_file(path, size);
    const std::vector<std::u16string> expected = walked(openBytes(bytes));
    ASSERT_GT(expected.size(), 10u);
    const struct {
        const char* name;
        std::function<NgFile(std::string)> open;
    } ways[] = {
        {"opened", [](std::string p) { return NgFile::opened(std::move(p)); }},
        {"readWhole", [](std::string p) { return NgFile::readWhole(std::move(p)); }},
        {"mapWhole", [](std::string p) { return NgFile::mapWhole(std::move(p)); }},
    };
    for (const auto& way : ways) {
        const NgFile ng = way.open(path);
        ASSERT_FALSE(ng.error()) << way.name;
        EXPECT_EQ(walked(ng), expected) << way.name;
        const Bytes held = ng.storedBytes();
        ASSERT_EQ(held.size(), size) << way.name;
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), held.begin())) << way.name;
        EXPECT_EQ(held.back(), 0) << way.name;
    }
}

#ifdef __linux__

// The resident kilobytes of the mapping that starts at `start`, from /proc/self/smaps; -1 when
// it is not there.
long residentKilobytes(const void* start) {
    std::ifstream smaps("/proc/self/smaps");
    std::ostringstream address;
    address << std::hex << reinterpret_cast<std::uintptr_t>(start) << '-';
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.find('-') != std::string::npos && line.find(':') > line.find(' '))
            inside = line.starts_with(address.str());
        else if (inside && line.starts_with("Rss:"))
            return std::stol(line.substr(4));
    }
    return -1;
}

// A scan that tells the window what it read holds about the window of the mapped file, however
// much of it the scan went through, and reads the same bytes after they went back.
TEST(ResidentWindow, AScanOfAMappedGuideHoldsAboutTheWindow) {
    guardMappings();
    TempDir dir;
    const std::vector<std::uint8_t> bytes = makeLargeGuide(std::size_t{8} << 20, 9);
    const NgFile ng = NgFile::mapWhole(dir.write("g.ng", bytes));
    const Bytes file = ng.storedBytes();
    ASSERT_EQ(file.size(), bytes.size());
    constexpr std::size_t kStep = 4096;
    const auto scan = [&](ResidentWindow& window) {
        std::size_t sum = 0;
        for (std::size_t at = 0; at < file.size(); at += kStep) {
            const std::size_t n = std::min(kStep, file.size() - at);
            for (std::size_t i = at; i < at + n; ++i)
                sum += file[i];
            window.reached(at, n);
        }
        return sum;
    };
    const std::size_t expected = std::accumulate(bytes.begin(), bytes.end(), std::size_t{0});
    ResidentWindow none;
    EXPECT_EQ(scan(none), expected);
    EXPECT_GT(residentKilobytes(file.data()), 6 * 1024);
    ResidentWindow window(ng, file, {std::size_t{1} << 20, std::size_t{256} << 10, 0});
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(scan(window), expected) << "pass " << pass;
    EXPECT_GE(window.releases(), 14u);
    EXPECT_LT(residentKilobytes(file.data()), 2 * 1024 + 512);
}

#endif

// Memory goes back only from the guide's own mapping: bytes read into memory, or a copy of the
// guide's bytes, are never dropped.
TEST(ResidentWindow, GivesNothingBackOfBytesThatAreNotTheMapping) {
    guardMappings();
    TempDir dir;
    const std::vector<std::uint8_t> bytes = makeLargeGuide(std::size_t{1} << 20, 4);
    const std::string path = dir.write("g.ng", bytes);
    const NgFile read = NgFile::readWhole(path);
    const NgFile mapped = NgFile::mapWhole(path);
    const std::vector<std::uint8_t> copy(mapped.storedBytes().begin(), mapped.storedBytes().end());
    const struct {
        const char* name;
        const NgFile& ng;
        Bytes file;
    } cases[] = {
        {"read whole", read, read.storedBytes()},
        {"a copy of the mapping", mapped, Bytes(copy.data(), copy.size())},
    };
    for (const auto& c : cases) {
        ResidentWindow window(c.ng, c.file, {4096, 4096, 0});
        for (std::size_t at = 0; at < c.file.size(); at += 4096)
            window.reached(at, 4096);
        window.releaseAll();
        EXPECT_EQ(window.releases(), 0u) << c.name;
        EXPECT_TRUE(std::ranges::equal(c.file, bytes)) << c.name;
    }
}

#endif

// A guide mapped whole reads as the same guide read whole, on every system (one that cannot
// map reads).
TEST(MappedFile, AGuideMappedWholeReadsAsOneReadWhole) {
    guardMappings();
    TempDir dir;
    const std::vector<std::uint8_t> bytes = makeLargeGuide(64 << 10, 5);
    const std::string path = dir.write("g.ng", bytes);
    const NgFile mapped = NgFile::mapWhole(path);
    const NgFile read = NgFile::readWhole(path);
    ASSERT_FALSE(mapped.error());
    EXPECT_TRUE(std::ranges::equal(mapped.storedBytes(), bytes));
    EXPECT_EQ(mapped.menus(), read.menus());
    EXPECT_EQ(walked(mapped), walked(read));
    EXPECT_EQ(walked(mapped), walked(openBytes(bytes)));
}

} // namespace
} // namespace quillo
