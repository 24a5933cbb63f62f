// The settings file where Windows decides: the folder under roaming application data, and a file
// another program holds open without sharing it.
#include "settings/ini_file.h"

#include "guide/wide_path.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace quillo {
namespace {

using namespace testing;

// One separator at the end of APPDATA is not doubled: "D:/cfg/" gives "D:/cfg\quillo\QUILLO.INI",
// where the slash inside stays as it was and the added ones are backslashes.
TEST(SettingsFilePath, UnderRoamingApplicationData) {
    const struct {
        const char* appData; // null when not set
        std::string path;
    } cases[] = {
        {"C:\\Users\\ann\\AppData\\Roaming",
         "C:\\Users\\ann\\AppData\\Roaming\\quillo\\QUILLO.INI"},
        {"C:\\Users\\ann\\AppData\\Roaming\\",
         "C:\\Users\\ann\\AppData\\Roaming\\quillo\\QUILLO.INI"},
        {"D:/cfg/", "D:/cfg\\quillo\\QUILLO.INI"},
        {"C:\\Users\\Zo\xC3\xAB", "C:\\Users\\Zo\xC3\xAB\\quillo\\QUILLO.INI"},
        {nullptr, ".\\quillo\\QUILLO.INI"},
    };
    for (const auto& c : cases) {
        // Set anew for each case and put back at the end of the loop body; a null leaves the
        // variable unset, which gives a path under the current folder.
        const ScopedEnv appData("APPDATA", c.appData);
        EXPECT_EQ(settingsFilePath(), c.path) << (c.appData ? c.appData : "(unset)");
    }
}

TEST(IniFile, FileHeldWithoutSharingGivesTheDefaultsAndIsNotReplaced) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    writeText(path, "[Misc.]\nBrush=WOOD\n");
    // Share mode 0 makes every other open of the file fail until the handle is closed.
    const HANDLE held = ::CreateFileW(widePath(path).value().c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    IniFile ini(path);
    EXPECT_EQ(ini.text("Misc.", "Brush", "BRICKS"), "BRICKS");
    // The old content cannot be read at this point, so writing a file with just this key would
    // lose Brush.
    ini.setText("Misc.", "Other", "1");
    ::CloseHandle(held);
    // Read only after CloseHandle, since the test could not open the file before.
    EXPECT_EQ(readText(path), "[Misc.]\nBrush=WOOD\n");
}

} // namespace
} // namespace quillo
