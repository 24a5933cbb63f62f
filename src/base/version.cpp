/*
 * Builds the version strings from the QUILLO_VERSION macros; captions and the `--version` line
 * both take the letter form from the three-number shownVersion.
 */
#include "base/version.h"

#include "version_numbers.h"

namespace quillo {

std::string shownVersion(int major, int minor, int patch) {
    std::string shown = std::to_string(major) + '.' + std::to_string(minor);
    // Patch 3 gives 'a' + 3 - 1 = 'c'; 0 and 27 fall outside the range and add nothing.
    if (patch >= 1 && patch <= 26) shown += static_cast<char>('a' + patch - 1);
    return shown;
}

std::string shownVersion() {
    return shownVersion(QUILLO_VERSION_MAJOR, QUILLO_VERSION_MINOR, QUILLO_VERSION_PATCH);
}

std::string nameAndVersion() {
    return "Quillo " + shownVersion();
}

std::string packageVersion() {
    return std::to_string(QUILLO_VERSION_MAJOR) + '.' + std::to_string(QUILLO_VERSION_MINOR) + '.' +
           std::to_string(QUILLO_VERSION_PATCH);
}

std::string versionLine(const std::string& program) {
    return program + ' ' + shownVersion() + " (" + packageVersion() + ')';
}

} // namespace quillo
