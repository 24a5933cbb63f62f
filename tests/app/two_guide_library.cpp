/*
 * Builds two small guides and writes them through the fixture, adding each entry before whatever
 * links to it, because a link target is the number an earlier add call returned.
 */
#include "two_guide_library.h"

namespace quillo::testing {

TwoGuideLibrary writeTwoGuideLibrary(const AppFixture& fixture) {
    GuideWriter first;
    first.title = "First guide";
    const int text = first.addLong({"nothing on this line", "a NEEDLE in the text"});
    // Comes after the text, whose number the second item links to.
    const int list =
        first.addShort({{"beta", Target::none()}, {"needle in a list", Target::to(text)}});
    first.addMenu({"Menu", {{"list", Target::to(list)}, {"text", Target::to(text)}}, {}, {}});

    GuideWriter other;
    other.title = "Other guide";
    const int otherList = other.addShort(
        {{"alpha", Target::none()}, {"gamma", Target::none()}, {"the other needle", {}}});
    other.addMenu({"Other", {{"list", Target::to(otherList)}}, {}, {}});

    return {fixture.write("first.ng", first.build()), fixture.write("other.ng", other.build())};
}

} // namespace quillo::testing
