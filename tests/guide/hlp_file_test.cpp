// The Windows Help title probe.
#include "guide/hlp_file.h"
#include "guide_fixture.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using namespace testing;

// Each recipe is read from memory and from disk and must give the same answers. No title at all
// means that no usable system header was found, while an empty title means that the header is
// there but its title can't be used. Neither is an error: a file of four bytes opens without a
// title, one of three is too short.
TEST(HlpFile, Titles) {
    struct Case {
        const char* name;
        HelpSpec recipe;
        std::optional<std::string> title;
        std::optional<OpenError> error = std::nullopt;
    };
    // The first two numbers are the file's size and the signature's position. Windows are 4096
    // bytes long, so a signature at 4094 has two bytes in the first and two in the second, and one
    // at 8188 ends at 8192, exactly where the second window and the file end.
    const Case cases[] = {
        {"signature at 600", {8192, 600, "  My Help  ", true, true, 0x15}, "My Help"},
        {"straddling the first two windows",
         {8192, 4094, "Straddle", true, true, 0x15},
         "Straddle"},
        {"at the very start of the second window",
         {9000, 4096, "Second", true, true, 0x15},
         "Second"},
        {"in a later window", {20000, 13000, "Late", true, true, 0x15}, "Late"},
        {"ending exactly at a window end", {8192, 8188, "", false, true, 0x15}, ""},
        {"no help magic",
         {8192, 600, "Title", true, false, 0x15},
         std::nullopt,
         OpenError::NotAGuide},
        {"other version", {8192, 600, "Title", true, true, 0x21}, std::nullopt},
        {"no system header", {8192, std::nullopt, "", true, true, 0x15}, std::nullopt},
        {"title without NUL in 50 bytes", {8192, 600, std::string(60, 'x'), true, true, 0x15}, ""},
        {"title cut by the end of the file", {640, 600, "Short", false, true, 0x15}, ""},
        {"file of four bytes", {4, std::nullopt, "", true, true, 0x15}, std::nullopt},
        {"file of three bytes",
         {3, std::nullopt, "", true, true, 0x15},
         std::nullopt,
         OpenError::TooShort},
        {"empty file", {0, std::nullopt, "", true, true, 0x15}, std::nullopt, OpenError::TooShort},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto bytes = makeHelpFile(c.recipe);
        const HlpFile inMemory = HlpFile::fromBytes(bytes);
        EXPECT_EQ(inMemory.title(), c.title) << c.name;
        EXPECT_EQ(inMemory.error(), c.error) << c.name;
        const std::string path = dir.write("h.hlp", bytes);
        // Counted after the file is written, so that a difference can only come from the probe,
        // which must close the file on failure too.
        const int before = openDescriptors();
        const HlpFile onDisk = HlpFile::probe(path);
        EXPECT_EQ(openDescriptors(), before) << c.name << ": the file was left open";
        EXPECT_EQ(onDisk.title(), c.title) << c.name;
        EXPECT_EQ(onDisk.error(), c.error) << c.name;
    }
}

TEST(HlpFile, FindSystemHeaderOfASingleSignature) {
    // 4093, 4094 and 4095 leave three, two and one of the signature's four bytes in the first
    // window. 8190 straddles the second seam, and 12284 puts the signature in the last four bytes
    // of the file.
    for (const std::size_t at :
         {std::size_t{4}, std::size_t{4093}, std::size_t{4094}, std::size_t{4095},
          std::size_t{4096}, std::size_t{8190}, std::size_t{12284}}) {
        const auto source = memorySource(makeHelpFile({12288, at, "T", true, true, 0x15}));
        EXPECT_EQ(findSystemHeader(*source), std::optional<std::uint64_t>(at)) << at;
    }
    // 0x6C is the signature's first byte, so every position looks like a start and none may be
    // accepted.
    const auto none = memorySource(std::vector<std::uint8_t>(10000, 0x6C));
    EXPECT_FALSE(findSystemHeader(*none));
    EXPECT_FALSE(findSystemHeader(*memorySource({})));
}

// With two signatures, each window is searched on its own before the seam it shares with the
// window before it: a signature wholly inside a window wins over one straddling into it.
TEST(HlpFile, FindSystemHeaderOfTwoSignatures) {
    struct Case {
        std::size_t first, second, found;
    };
    const Case cases[] = {
        {4, 204, 4},        // both in the first window
        {600, 5000, 600},   // one window each
        {4093, 4293, 4293}, // straddling, and another in the window it runs into
        {4094, 4294, 4294}, {4095, 8000, 8000},
        {4094, 8500, 4094}, // straddling, and another one window further on
        {8190, 8390, 8390}, // straddling the second seam
        {4096, 4300, 4096}, // the first starts the second window, so it straddles nothing
    };
    const std::uint8_t sig[] = {0x6C, 0x03, 0x15, 0x00};
    // For 4093 and 4293, the second window covers 4096 to 8191 and holds 4293 whole, so that one
    // is found before the seam is tried. For 4094 and 8500 the second window holds none, so its
    // seam gives 4094 before the third window is read.
    for (const Case& c : cases) {
        auto bytes = makeHelpFile({12288, c.first, "T", true, true, 0x15});
        std::copy(sig, sig + 4, bytes.begin() + static_cast<long>(c.second));
        const auto source = memorySource(bytes);
        EXPECT_EQ(findSystemHeader(*source), std::optional<std::uint64_t>(c.found))
            << c.first << " " << c.second;
    }
    // The title comes from the signature found.
    auto bytes = makeHelpFile({12288, 4094, "Seam", true, true, 0x15});
    const auto inside = makeHelpFile({12288, 4400, "Inside", true, true, 0x15});
    // Copies the 16 bytes that start at the signature and then "Inside" with its NUL, 7 bytes, to
    // the same place in the other file. The signature at 4400 lies wholly in the second window and
    // so beats the one straddling at 4094.
    std::copy(inside.begin() + 4400, inside.begin() + 4400 + 16 + 7, bytes.begin() + 4400);
    EXPECT_EQ(HlpFile::fromBytes(bytes).title(), std::optional<std::string>("Inside"));
}

class HlpFileOpenError : public ::testing::TestWithParam<OpenCase> {};

TEST_P(HlpFileOpenError, ProbeSaysWhy) {
    const OpenCase& c = GetParam();
    // Where permissions don't bind the process the file would open, and the expected error could
    // not occur.
    if (c.file == FileCase::NoPermission && permissionsDoNotApply())
        GTEST_SKIP() << whyPermissionsDoNotApply();
    TempDir dir;
    const std::string path = makeFileCase(dir, c.file, makeHelpFile({}), 4);
    const int before = openDescriptors();
    const HlpFile h = HlpFile::probe(path);
    EXPECT_EQ(openDescriptors(), before) << "a file was left open";
    EXPECT_EQ(h.error(), c.error);
    EXPECT_EQ(h.path(), path);
    // Any error leaves the title unset; otherwise it is the one an empty recipe writes.
    EXPECT_EQ(h.title(), c.error ? std::nullopt : std::optional<std::string>("Help Title"));
}

INSTANTIATE_TEST_SUITE_P(Files, HlpFileOpenError, ::testing::ValuesIn(kOpenCases), openCaseName);

} // namespace
} // namespace quillo
