// Paths as they are remembered in the settings file.
#pragma once

#include <string>

namespace quillo {

/// `path` made absolute against the current folder and normalised lexically ("." and ".."
/// steps and doubled separators removed); symbolic links are not resolved and case is kept.
/// "" stays "", and a path that cannot be made absolute is given back as it is.
std::string absolutePath(const std::string& path);

} // namespace quillo
