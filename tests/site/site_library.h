// A small library of guides for the tests of quillo-site: menus, lists and texts with see-also
// references, formatting and box drawing, text that looks like markup, two guides of one file
// name in different folders, a file that is no guide, and a guide named as the site's folders.
#pragma once

#include <cstddef>
#include <string>

namespace quillo::testing {

/// Writes the library into the folder `root` (made when missing); false when it cannot be
/// written.
bool writeSiteLibrary(const std::string& root);

/// Writes `count` synthetic guides of 8 to 200 KB (every fifth in one of 20 subfolders) into
/// `root`, for measuring; false when one cannot be written.
bool writeSyntheticLibrary(const std::string& root, std::size_t count);

} // namespace quillo::testing
