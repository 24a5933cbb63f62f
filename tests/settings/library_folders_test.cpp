// The library's folders in the settings file: read in the order of their numbers, made absolute,
// empty and repeated ones dropped, a damaged section read as far as it can be, and the section
// replaced whole when they are stored.
#include "settings/library_folders.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillo {
namespace {

using namespace testing;
using Folders = std::vector<std::string>;

TEST(LibraryFolders, ReadAsFarAsTheSectionCanBeRead) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    const struct {
        const char* name;
        std::string file;
        Folders folders;
    } cases[] = {
        {"no file", "", {}},
        {"no section", "[Misc.]\nBrush=WOOD\n", {}},
        {"in key order", "[Library]\nFolder1=/b\nFolder2=/a\n", {"/b", "/a"}},
        {"numbers, not lines, give the order",
         "[library]\nFOLDER10=/j\nfolder2=/b\nFolder1=/a\n",
         {"/a", "/b", "/j"}},
        {"damaged",
         "[Library]\nFolder3=/c\nnot a line\nFolder1= /a/x/../ \nFolderX=/bad\nOther=/o\n"
         "Folder=/none\nFolder-2=/minus\nFolder2=\nFolder4=/a\nFolder5=/d/\n[Misc.]\n"
         "Folder6=/elsewhere\n[Library]\nFolder7=/c\nFolder8=/\n",
         {"/a", "/c", "/d", "/"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        if (!c.file.empty()) writeText(path, c.file);
        Settings settings(path);
        EXPECT_EQ(libraryFolders(settings), c.folders) << c.name;
        // Reading writes nothing.
        if (c.file.empty())
            EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
        else
            EXPECT_EQ(readText(path), c.file) << c.name;
    }
}

TEST(LibraryFolders, StoredWholeAbsoluteWithoutEmptyOrRepeatedOnes) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    writeText(path, "[Library]\nFolder1=/old\nFolder2=/older\nFolder3=/oldest\n\n[Misc.]\nX=1\n");
    Settings settings(path);
    std::vector<std::string> heard;
    settings.subscribe([&heard](const SettingChange& c) {
        heard.push_back(std::string(c.section) + "/" + std::string(c.key));
    });
    const ScopedCurrentFolder here(dir.path(""));
    const std::string relative =
        std::filesystem::path(dir.path("guides")).lexically_normal().string();
    setLibraryFolders(settings, {"/b", "", "/a/", "/b", "guides", "/a/./", "  "});
    EXPECT_EQ(heard, (std::vector<std::string>{"Library/"}));
    EXPECT_EQ(readText(path),
              "[Library]\nFolder1=/b\nFolder2=/a\nFolder3=" + relative + "\n\n[Misc.]\nX=1\n");
    EXPECT_EQ(libraryFolders(settings), (Folders{"/b", "/a", relative}));

    // Blanks at the end are dropped, also before a separator at the end: what is stored reads
    // back as it was stored.
    setLibraryFolders(settings, {"/a /", "/b\t/", "/c \t/d  / /"});
    const Folders kept{"/a", "/b", "/c \t/d"};
    EXPECT_EQ(libraryFolders(settings), kept);
    EXPECT_EQ(libraryFolders(Settings(path)), kept);

    setLibraryFolders(settings, {});
    EXPECT_EQ(readText(path), "[Library]\n\n[Misc.]\nX=1\n");
    EXPECT_EQ(libraryFolders(settings), Folders{});
}

} // namespace
} // namespace quillo
