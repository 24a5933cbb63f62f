/*
 * Resolves a path with the filesystem library's error-code overload, so a failed lookup returns
 * the input unchanged.
 */
#include "settings/absolute_path.h"

#include <filesystem>

namespace quillo {

std::string absolutePath(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

} // namespace quillo
