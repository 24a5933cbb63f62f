// File names as the tests hold them (UTF-8 bytes) and as std::filesystem takes them.
#pragma once

#include <filesystem>
#include <string>

namespace quillo::testing {

/// The path named by the UTF-8 bytes `name`. On Windows a std::string path is read in the ANSI
/// code page, so the bytes go in as UTF-8 there; elsewhere they go in unchanged.
inline std::filesystem::path pathOf(const std::string& name) {
#ifdef _WIN32
    return std::u8string(name.begin(), name.end());
#else
    return name;
#endif
}

/// `path` as the UTF-8 bytes the program's own functions take.
inline std::string bytesOf(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.string();
#endif
}

} // namespace quillo::testing
