// The program's version as the user sees it.
#pragma once

#include <string>

namespace quillo {

/// The shown form of version major.minor.patch: "major.minor" followed by the patch as a
/// letter, 1 as "a", 2 as "b" and so on to 26 as "z"; no letter for patch 0 or beyond 26.
std::string shownVersion(int major, int minor, int patch);

/// The shown form of the program's own version, the one of the top CMakeLists ("2.1c").
std::string shownVersion();

/// The program's name and shown version, as captions and the print heading begin:
/// "Quillo 2.1c".
std::string nameAndVersion();

/// The version as the package numbers it, major.minor.patch ("2.1.3").
std::string packageVersion();

/// What `--version` prints: `program`, the shown version and the package's in parentheses,
/// "Quillo 2.1c (2.1.3)", so that a bug report names both.
std::string versionLine(const std::string& program);

} // namespace quillo
