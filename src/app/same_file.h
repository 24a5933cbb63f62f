// Whether two paths name one file.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace quillo {

/// True when `a` and `b` are the same path or name the same file (through links, another
/// spelling); false when either cannot be looked at.
inline bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

} // namespace quillo
