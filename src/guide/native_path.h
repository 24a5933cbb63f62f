// File names as the program keeps them (UTF-8 bytes) and as std::filesystem takes them; the
// reader, the settings and the tests share them.
#pragma once

#include <filesystem>
#include <string>

namespace quillo {

/// The path named by the UTF-8 bytes `name` (on Windows a std::string path would be read in the
/// ANSI code page).
inline std::filesystem::path nativePath(const std::string& name) {
#ifdef _WIN32
    return std::u8string(name.begin(), name.end());
#else
    return name;
#endif
}

/// `path` as the UTF-8 bytes the rest of the program names files with.
inline std::string pathBytes(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.string();
#endif
}

} // namespace quillo
