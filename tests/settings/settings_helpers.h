// Small helpers for the settings tests: whole files as text, and the current folder set for the
// length of a test (environment variables: support/environment.h).
#pragma once

#include "support/environment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace quillo::testing {

/// Why cases that name guides by POSIX absolute paths ("/g/a.ng") skip on Windows, which makes
/// such a path a drive path ("Z:\\g\\a.ng") before storing it.
inline constexpr const char* kPosixPathCases =
    "the cases name guides by POSIX absolute paths, which Windows stores as drive paths";

/// Skips the test on Windows, for kPosixPathCases; a statement of the test's body.
#ifdef _WIN32
#define QUILLO_SKIP_POSIX_PATH_CASES() GTEST_SKIP() << ::quillo::testing::kPosixPathCases
#else
#define QUILLO_SKIP_POSIX_PATH_CASES() static_cast<void>(0)
#endif

/// Why cases that make symbolic links skip on Windows.
inline constexpr const char* kNoSymbolicLinks =
    "symbolic links need a privilege on Windows and are not made under Wine";

/// The bytes of the file, or nothing when it cannot be read.
inline std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

/// Makes `folder` the current folder and goes back to the one before at the end.
class ScopedCurrentFolder final {
public:
    explicit ScopedCurrentFolder(const std::string& folder)
        : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() { std::filesystem::current_path(m_old); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_old;
};

} // namespace quillo::testing
