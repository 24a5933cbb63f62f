// The settings file where POSIX decides: permissions that refuse a read or a write, the mode a
// rewritten file keeps, and the environment naming the settings folder.
#include "settings/ini_file.h"

#include "settings_file_path_cases.h"
#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillo {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Checks how IniFile copes with POSIX permissions and how settingsFilePath() reads the
// environment. The permission tests seed a file, change a mode with chmod, call IniFile and then
// compare the file's bytes or mode. folderNames lists a folder's entries, so that a leftover
// temporary file shows up.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(IniFile, UnreadableFileGivesTheDefaultsAndIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    writeText(path, "[Misc.]\nBrush=WOOD\n");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    IniFile ini(path);
    EXPECT_EQ(ini.text("Misc.", "Brush", "BRICKS"), "BRICKS");
    // Since the old content cannot be read, a write here would lose Brush.
    ini.setText("Misc.", "Other", "1");
    // Reading must be allowed again before readText can compare the content.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(readText(path), "[Misc.]\nBrush=WOOD\n");
}

TEST(IniFile, ReadOnlyFolderKeepsTheFileAsItWas) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    TempDir dir;
    const std::string folder = dir.path("cfg");
    fs::create_directory(folder);
    const std::string path = folder + "/QUILLO.INI";
    writeText(path, "[Position]\nTop=1\n");
    // 0555 still lets the folder be listed and its files opened, but none be created or renamed in
    // it. The file itself stays writable, so a fallback that wrote in place would be noticed.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    IniFile ini(path);
    EXPECT_NO_THROW(ini.setInteger("Position", "Top", 5));
    // The failed write is not remembered either: the file's 1 is read, not 5.
    EXPECT_EQ(ini.integer("Position", "Top", 2), 1);
    EXPECT_EQ(ini.integer("Position", "Left", 2), 2);
    EXPECT_EQ(readText(path), "[Position]\nTop=1\n");
    EXPECT_EQ(folderNames(folder), std::vector<std::string>{"QUILLO.INI"});
    ::chmod(folder.c_str(), 0755);
}

TEST(IniFile, WritesKeepTheFilesPermissions) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    IniFile ini(path);
    ini.setText("LastFile", "Name", "A.NG");
    // A write puts a new file in place of the old one, so the mode has to be carried over each
    // time.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    for (int i = 0; i < 20; ++i)
        ini.setInteger("Position", "Top", i);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readText(path), "[LastFile]\nName=A.NG\n\n[Position]\nTop=19\n");
}

TEST(SettingsFilePath, FollowsTheEnvironment) {
    for (const auto& c : kSettingsFilePathCases) {
        // A null entry in the table stands for a variable that is not set.
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(settingsFilePath(), c.path) << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
} // namespace quillo
