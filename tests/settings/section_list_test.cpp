// List sections read and written whole: the key lines of a section in the order of the file, a
// section replaced in one write with the rest of the file kept, hand-edited sections, and the
// listeners told of the whole section.
#include "settings/ini_file.h"
#include "settings/settings.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillo {
namespace {

using namespace testing;
using Entries = std::vector<IniEntry>;

// A hand-edited section: odd blanks and case, a line end of "\r\n", lines that are no key, a
// second section of the same name further down.
const std::string kHandEdited = "[ library ]  trailing\r\n"
                                "  Folder2 = /b \r\n"
                                "not a key\r\n"
                                "Folder1=/a\r\n"
                                "=no name\r\n"
                                "[Other]\r\n"
                                "Folder1=/other\r\n"
                                "[LIBRARY]\r\n"
                                "Folder1=/c\r\n";

TEST(SectionList, ReadsEveryKeyLineInTheOrderOfTheFile) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    writeText(path, kHandEdited);
    IniFile ini(path);
    EXPECT_EQ(ini.sectionEntries("Library"),
              (Entries{{"Folder2", " /b "}, {"Folder1", "/a"}, {"Folder1", "/c"}}));
    EXPECT_EQ(ini.sectionEntries(" other "), (Entries{{"Folder1", "/other"}}));
    EXPECT_EQ(ini.sectionEntries("Missing"), Entries{});
    EXPECT_EQ(ini.sectionEntries("bad]name"), Entries{});
    // Reading writes nothing back.
    EXPECT_EQ(readText(path), kHandEdited);

    writeText(path, "[Library]\nFolder1=" + std::string(2000, 'x') + "\n");
    EXPECT_EQ(ini.sectionEntries("Library"),
              (Entries{{"Folder1", std::string(kMaxIniValueLength, 'x')}}));
}

TEST(SectionList, ReplacingASectionKeepsTheRestOfTheFile) {
    const struct {
        const char* name;
        std::string before;
        Entries entries;
        std::string after;
    } cases[] = {
        {"order kept, comments and other sections untouched",
         "; mine\n[Misc.]\nBrush=WOOD\n\n[Library]\n; my folders\nFolder1=/b\nFolder2=/a\n\n"
         "[Position]\nTop=2\n",
         {{"Folder1", "/z"}, {"Folder2", "/y"}, {"Folder3", "/x"}},
         "; mine\n[Misc.]\nBrush=WOOD\n\n[Library]\n; my folders\nFolder1=/z\nFolder2=/y\n"
         "Folder3=/x\n\n[Position]\nTop=2\n"},
        {"fewer lines",
         "[Library]\nFolder1=/a\nFolder2=/b\nFolder3=/c\n[Misc.]\nX=1\n",
         {{"Folder1", "/c"}},
         "[Library]\nFolder1=/c\n[Misc.]\nX=1\n"},
        {"emptied", "[Library]\nFolder1=/a\n[Misc.]\nX=1\n", {}, "[Library]\n[Misc.]\nX=1\n"},
        {"missing section added at the end",
         "[Misc.]\nX=1\n",
         {{"Folder1", "/a"}},
         "[Misc.]\nX=1\n\n[Library]\nFolder1=/a\n"},
        {"missing section left missing when empty", "[Misc.]\nX=1\n", {}, "[Misc.]\nX=1\n"},
        {"header without keys or line end",
         "[Misc.]\nX=1\n[Library]",
         {{"Folder1", "/a"}},
         "[Misc.]\nX=1\n[Library]\nFolder1=/a\n"},
        {"hand-edited section",
         kHandEdited,
         {{"Folder1", "/x"}, {"Folder2", "/y"}},
         "[ library ]  trailing\r\nFolder1=/x\r\nFolder2=/y\r\nnot a key\r\n=no name\r\n"
         "[Other]\r\nFolder1=/other\r\n[LIBRARY]\r\n"},
        {"unusable keys left out, values cut at a line break",
         "",
         {{"=bad", "1"}, {"", "2"}, {"[x", "3"}, {" Folder1 ", "/a\nFolder9=/b"}},
         "[Library]\nFolder1=/a\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        if (!c.before.empty()) writeText(path, c.before);
        IniFile ini(path);
        EXPECT_TRUE(ini.setSection("Library", c.entries)) << c.name;
        EXPECT_EQ(readText(path).value_or("(no file)"), c.after) << c.name;
        // What is read back is what was stored, in its order.
        Entries usable;
        for (const IniEntry& e : c.entries)
            if (!e.key.empty() && e.key.find_first_of("=[") == std::string::npos)
                usable.push_back(
                    {std::string(trimIniBlanks(e.key)), e.value.substr(0, e.value.find('\n'))});
        EXPECT_EQ(ini.sectionEntries("Library"), usable) << c.name;
    }
}

TEST(SectionList, SettingsTellTheWholeSectionOnceAndKeepAFailedWrite) {
    TempDir dir;
    // A file where the folder should be: nothing can be written there, not even by root.
    writeText(dir.path("plain"), "not a folder");
    const std::string path = dir.path("plain/quillo/QUILLO.INI");
    Settings settings(path);
    std::vector<std::string> heard;
    settings.subscribe([&heard](const SettingChange& c) {
        heard.push_back(std::string(c.section) + "/" + std::string(c.key) + "=" +
                        std::string(c.value) + (c.isWholeSection("LIBRARY") ? " whole" : ""));
    });
    settings.setSection("Library", {{"Folder1", "/a\nrest"}, {"Folder2", "/b"}});
    settings.setText(kBrush, "Tiled");
    EXPECT_EQ(heard, (std::vector<std::string>{"Library/= whole", "Misc./Brush=Tiled"}));
    const Entries stored{{"Folder1", "/a"}, {"Folder2", "/b"}};
    EXPECT_EQ(settings.sectionEntries("library"), stored);

    // Once the folder can be made, the next write stores the section as well.
    std::filesystem::remove(dir.path("plain"));
    settings.setLogical(kIdentify, false);
    EXPECT_EQ(Settings(path).sectionEntries("Library"), stored);
    EXPECT_EQ(Settings(path).text(kBrush), "Tiled");
    writeText(path, "[Library]\nFolder1=/other\n");
    EXPECT_EQ(settings.sectionEntries("Library"), (Entries{{"Folder1", "/other"}}));
}

} // namespace
} // namespace quillo
