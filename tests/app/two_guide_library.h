// The library of two guides that the tests of Find All and quick find search.
#pragma once

#include "app_fixture.h"

#include <string>

namespace quillo::testing {

/// The paths of the two guides writeTwoGuideLibrary() wrote.
struct TwoGuideLibrary {
    std::string first; ///< "first.ng"
    std::string other; ///< "other.ng"
};

/// Writes into the fixture's folder (the library of a guide opened there):
/// - "First guide": a list "beta", "needle in a list" (leading to the text), and a text
///   "nothing on this line", "a NEEDLE in the text"; its menu leads to the list and the text.
/// - "Other guide": a list "alpha", "gamma", "the other needle".
TwoGuideLibrary writeTwoGuideLibrary(const AppFixture& fixture);

} // namespace quillo::testing
