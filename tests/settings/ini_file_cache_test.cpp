// The settings file is parsed again only when it changed, and every change made by others is
// still seen at the next read.
#include "settings/ini_file.h"

#include "settings_helpers.h"
#include "support/file_state.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

namespace quillo {
namespace {

using namespace testing;
namespace fs = std::filesystem;

/// Waits until the system's clock for file times has passed the file's times, so that the file
/// counts as settled; a change now gives it other times.
void waitUntilSettled(const std::string& path) {
    ASSERT_TRUE(fs::exists(nativePath(path))) << path;
    for (int i = 0; i < 400; ++i) {
        if (timesBeforeClock(path)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the file times of " << path << " stay ahead of the clock";
}

TEST(IniFileCache, ReadsOfAnUnchangedFileParseItOnce) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    std::string text = "[Misc.]\nBrush=WOOD\nWinHelp=.T.\n[Position]\nTop=3\n"
                       "[Code pages]\n/g/a.ng=852\n";
    for (int i = 0; i < 1000; ++i)
        text += "; a comment line that every parse would have to step over\n";
    writeText(path, text);
    waitUntilSettled(path);
    IniFile ini(path);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(ini.text("Misc.", "Brush", ""), "WOOD");
        ASSERT_TRUE(ini.logical("Misc.", "WinHelp", false));
        ASSERT_TRUE(ini.peekLogical("Misc.", "WinHelp", false));
        ASSERT_EQ(ini.integer("Position", "Top", 0), 3);
        ASSERT_EQ(ini.findExact("Code pages", "/g/a.ng"), "852");
        ASSERT_EQ(ini.findExact("Code pages", "/g/b.ng"), std::nullopt);
    }
    EXPECT_EQ(ini.parseCount(), 1u);
    EXPECT_EQ(readText(path), text);

    // A missing file is looked for again at every read, but there is nothing to parse.
    TempDir empty;
    IniFile none(empty.path("QUILLO.INI"));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(none.peekLogical("Misc.", "Identify", true));
    EXPECT_EQ(none.parseCount(), 1u);
}

TEST(IniFileCache, AfterOurOwnWriteTheFileIsParsedAgainOnceAtMost) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    writeText(path, "[Misc.]\nBrush=WOOD\n");
    waitUntilSettled(path);
    IniFile ini(path);
    ASSERT_EQ(ini.text("Misc.", "Brush", ""), "WOOD");
    ASSERT_TRUE(ini.setInteger("Position", "Top", 49));
    // What was written is kept; the file is parsed again only while its times are too fresh
    // to tell a change by another program from our own write.
    const std::size_t written = ini.parseCount();
    EXPECT_EQ(written, 1u);
    waitUntilSettled(path);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(ini.integer("Position", "Top", 0), 49);
    EXPECT_LE(ini.parseCount(), written + 1);
    EXPECT_EQ(readText(path), "[Misc.]\nBrush=WOOD\n\n[Position]\nTop=49\n");
}

TEST(IniFileCache, AnOutsideChangeIsSeenAtTheNextRead) {
    const struct {
        const char* what;
        bool settleFirst;
        std::function<void(const std::string& path)> change;
    } cases[] = {
        {"same size at once", false,
         [](const std::string& p) { writeText(p, "[Misc.]\nBrush=ROCK\n"); }},
        {"same size later", true,
         [](const std::string& p) { writeText(p, "[Misc.]\nBrush=ROCK\n"); }},
        {"same size and the old modification time put back", true,
         [](const std::string& p) {
             const fs::file_time_type modified = fs::last_write_time(nativePath(p));
             writeText(p, "[Misc.]\nBrush=ROCK\n");
             fs::last_write_time(nativePath(p), modified);
         }},
        {"replaced by rename", true,
         [](const std::string& p) {
             writeText(p + ".new", "[Misc.]\nBrush=ROCK\n");
             fs::rename(nativePath(p + ".new"), nativePath(p));
         }},
        {"replaced by rename at once", false,
         [](const std::string& p) {
             writeText(p + ".new", "[Misc.]\nBrush=ROCK\n");
             fs::rename(nativePath(p + ".new"), nativePath(p));
         }},
        {"grown", true,
         [](const std::string& p) { writeText(p, "[Misc.]\nBrush=ROCK\nWinHelp=.T.\n"); }},
        {"removed", true, [](const std::string& p) { fs::remove(p); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        writeText(path, "[Misc.]\nBrush=WOOD\n");
        if (c.settleFirst) waitUntilSettled(path);
        IniFile ini(path);
        ASSERT_EQ(ini.text("Misc.", "Brush", "BRICKS"), "WOOD") << c.what;
        ASSERT_EQ(ini.text("Misc.", "Brush", "BRICKS"), "WOOD") << c.what;
        c.change(path);
        const bool removed = !fs::exists(path);
        EXPECT_EQ(ini.text("Misc.", "Brush", "BRICKS"), removed ? "BRICKS" : "ROCK") << c.what;
        // And a write keeps what the other program wrote.
        ini.setText("Misc.", "Identify", ".F.");
        EXPECT_EQ(readText(path).value_or("").substr(0, 19),
                  removed ? "[Misc.]\nBrush=BRICK" : "[Misc.]\nBrush=ROCK\n")
            << c.what;
    }
}

} // namespace
} // namespace quillo
