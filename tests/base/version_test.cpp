// The version as the user sees it.
#include "base/version.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(Version, PatchIsShownAsALetter) {
    const struct {
        int major, minor, patch;
        const char* shown;
    } cases[] = {
        {2, 1, 3, "2.1c"}, {2, 1, 1, "2.1a"}, {2, 1, 2, "2.1b"}, {2, 1, 26, "2.1z"},
        {2, 1, 0, "2.1"},  {2, 1, 27, "2.1"}, {3, 0, 4, "3.0d"}, {10, 12, 5, "10.12e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownVersion(c.major, c.minor, c.patch), c.shown) << c.shown;
}

// The version shown is the project's, as the top CMakeLists defines it.
TEST(Version, TheProgramShowsTheProjectVersion) {
    const std::string project =
        shownVersion(QUILLO_PROJECT_MAJOR, QUILLO_PROJECT_MINOR, QUILLO_PROJECT_PATCH);
    EXPECT_EQ(shownVersion(), project);
    EXPECT_EQ(nameAndVersion(), "Quillo " + project);
}

// --version names the package's version beside the shown one, as CMake numbers it.
TEST(Version, TheVersionLineNamesBothForms) {
    EXPECT_EQ(packageVersion(), QUILLO_PROJECT_VERSION);
    EXPECT_EQ(versionLine("quillo-grep"),
              "quillo-grep " + shownVersion() + " (" QUILLO_PROJECT_VERSION ")");
}

} // namespace
} // namespace quillo
