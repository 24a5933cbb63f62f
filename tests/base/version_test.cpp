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

TEST(Version, TheProgramIsVersion21c) {
    EXPECT_EQ(shownVersion(), "2.1c");
    EXPECT_EQ(nameAndVersion(), "Quillo 2.1c");
}

} // namespace
} // namespace quillo
