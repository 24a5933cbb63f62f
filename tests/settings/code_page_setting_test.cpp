// The code page remembered for each guide: keys named by the guide's path, whatever it holds.
#include "guide/oem.h"
#include "settings/settings.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace quillo {
namespace {

using namespace testing;

// Stores a code page under a guide's path through Settings, then checks both what the look-ups
// answer and what the settings file holds. The path becomes a key through codePageKey, and writes,
// look-ups and removals have to arrive at the same key for the same guide. guideCodePage falls
// back on 437, while storedGuideCodePage and storedCodePages().of give nullopt where no usable
// value is stored, so a 437 that was chosen can be told from the default. Each test has a
// temporary folder of its own, so no stored value passes from one to another.
TEST(GuideCodePage, RememberedPerGuideWithTheCaseOfItsPath) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    EXPECT_EQ(settings.guideCodePage("/guides/Russian.NG"), 437);
    EXPECT_FALSE(readText(path)) << "looking up a guide wrote the settings file";

    settings.setGuideCodePage("/guides/Russian.NG", 866);
    // The two paths differ in case alone; were they matched without regard to case, this 852 would
    // replace the 866 just stored.
    settings.setGuideCodePage("/guides/russian.ng", 852);
    EXPECT_EQ(settings.guideCodePage("/guides/Russian.NG"), 866);
    EXPECT_EQ(settings.guideCodePage("/guides/russian.ng"), 852);
    EXPECT_EQ(settings.guideCodePage("/guides/RUSSIAN.NG"), 437);
    EXPECT_EQ(settings.guideCodePage("/guides/other.ng"), 437);

    // Choosing again changes the guide's line; 437 chosen is stored like any other.
    settings.setGuideCodePage("/guides/Russian.NG", 437);
    settings.setGuideCodePage("/guides/russian.ng", 1252); // not supported: not stored
    // A refused value leaves the line as it was: 852 is still read below, neither replaced nor
    // removed.
    settings.setGuideCodePage("/guides/russian.ng", 0);
    EXPECT_EQ(settings.guideCodePage("/guides/Russian.NG"), 437);
    EXPECT_EQ(settings.guideCodePage("/guides/russian.ng"), 852);
    EXPECT_EQ(readText(path), "[Code pages]\n/guides/Russian.NG=437\n/guides/russian.ng=852\n");
}

TEST(GuideCodePage, StoredValuesThatAreNoSupportedCodePageRead437) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    // The number is taken from the front of the value, past blanks and leading zeros, and text
    // after it is ignored: "0857" gives 857 and "865 ; Nordic" gives 865. Text with no number in
    // front, as "x866", and a number that is no supported code page, as "1252", both give 437.
    const struct {
        std::string stored;
        int codePage;
    } cases[] = {
        {"866", 866}, {" 852", 852}, {"865 ; Nordic", 865}, {"0857", 857}, {"850\t", 850},
        {"", 437},    {"abc", 437},  {"1252", 437},         {"-866", 437}, {"99999999999", 437},
        {"0", 437},   {"x866", 437},
    };
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    for (const auto& c : cases) {
        // The file is rewritten behind the same Settings object, so each round also depends on the
        // next read noticing the change.
        writeText(path, "[Code pages]\n/g/a.ng=" + c.stored + "\n");
        EXPECT_EQ(settings.guideCodePage("/g/a.ng"), c.codePage) << '"' << c.stored << '"';
        // Read once for many guides, the section gives the same, or nothing for no code page.
        const std::optional<int> stored =
            c.codePage == 437 ? std::nullopt : std::optional<int>(c.codePage);
        EXPECT_EQ(settings.storedGuideCodePage("/g/a.ng"), stored) << '"' << c.stored << '"';
        EXPECT_EQ(settings.storedCodePages().of("/g/a.ng"), stored) << '"' << c.stored << '"';
        EXPECT_EQ(settings.storedCodePages().of("/g/b.ng"), std::nullopt);
    }
}

TEST(GuideCodePage, PathsWithCharactersAKeyCannotHoldStillRoundTrip) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    // The percent sign is escaped too, or two guides could share a key: "/g/a=b.ng" becomes
    // "/g/a%3Db.ng", so a path that really contains "%3D" has to become "/g/a%253Db.ng". A blank
    // is escaped at the end of the path, where trimming the key would lose it, but not inside.
    const struct {
        std::string path, key;
    } cases[] = {
        {"/g/plain.ng", "/g/plain.ng"},
        {"/g/a=b.ng", "/g/a%3Db.ng"},
        {"/g/a%3Db.ng", "/g/a%253Db.ng"},
        {"/g/[x].ng", "/g/[x].ng"},
        {"/g/x;y]z.ng", "/g/x;y]z.ng"},
        {"/g/100%.ng", "/g/100%25.ng"},
        {"/g/trail.ng ", "/g/trail.ng%20"},
        {"/g/ lead.ng", "/g/ lead.ng"},
        {"/g/line\nbreak.ng", "/g/line%0Abreak.ng"},
        {"/g/tab\t.ng", "/g/tab%09.ng"},
        {"/g/zoë.ng", "/g/zoë.ng"},
    };
    TempDir dir;
    Settings settings(dir.path("QUILLO.INI"));
    // A value in another section, read again at the end: a line break or bracket let through into
    // a key could have disturbed it.
    settings.setText(kLastFileName, "/g/last.ng");
    const auto pages = supportedCodePages();
    std::size_t i = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(codePageKey(c.path), c.key);
        // Neighbouring paths get different code pages, starting with pages[1], so a value read
        // through a neighbour's key shows. The second loop sets i back to 0 to go through the same
        // sequence.
        settings.setGuideCodePage(c.path, pages[++i % pages.size()]);
    }
    i = 0;
    for (const auto& c : cases)
        EXPECT_EQ(settings.guideCodePage(c.path), pages[++i % pages.size()]) << c.path;
    EXPECT_EQ(settings.text(kLastFileName), "/g/last.ng");
}

TEST(GuideCodePage, ForgettingOneLeavesTheOthersAndWritesNothingWhenNoneIsStored) {
#ifdef _WIN32
    GTEST_SKIP() << kPosixPathCases;
#endif
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    settings.setGuideCodePage("/g/a.ng", 866);
    settings.setGuideCodePage("/g/b.ng", 852);
    settings.setGuideCodePage("/g/c.ng", 437);
    settings.forgetGuideCodePage("/g/b.ng");
    EXPECT_EQ(settings.storedGuideCodePage("/g/b.ng"), std::nullopt);
    EXPECT_EQ(settings.storedGuideCodePage("/g/a.ng"), 866);
    // The stored 437 comes back as a value, not as nullopt.
    EXPECT_EQ(settings.storedGuideCodePage("/g/c.ng"), 437);
    EXPECT_EQ(readText(path), "[Code pages]\n/g/a.ng=866\n/g/c.ng=437\n");
    // Nothing is stored for b.ng now, and a file rebuilt from its keys alone would lose the
    // comment line.
    writeText(path, "[Code pages]\n/g/a.ng=866\n; kept as it is\n");
    settings.forgetGuideCodePage("/g/b.ng");
    settings.forgetGuideCodePage("/g/B.ng");
    EXPECT_EQ(readText(path), "[Code pages]\n/g/a.ng=866\n; kept as it is\n");
}

TEST(GuideCodePage, ARelativePathNamesTheGuideByItsFullPath) {
    TempDir dir;
    Settings settings(dir.path("QUILLO.INI"));
    const std::filesystem::path cwd = std::filesystem::current_path();
    settings.setGuideCodePage("guide.ng", 866);
    // The key is built on the current folder, so a relative name means another guide once that
    // folder changes.
    EXPECT_EQ(codePageKey("guide.ng"), (cwd / "guide.ng").string());
    EXPECT_EQ(settings.guideCodePage((cwd / "guide.ng").string()), 866);
    EXPECT_EQ(settings.guideCodePage("./sub/../guide.ng"), 866);
    // An empty path stays empty instead of turning into the current folder.
    EXPECT_EQ(codePageKey(""), "");
    EXPECT_EQ(settings.guideCodePage(""), 437);
}

} // namespace
} // namespace quillo
