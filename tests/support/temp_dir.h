// A temporary folder for tests, removed with the object.
#pragma once

#include "guide/native_path.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillo::testing {

/// A temporary folder removed with the object.
class TempDir final {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path(const std::string& name) const { return pathBytes(m_dir / nativePath(name)); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path m_dir;
};

} // namespace quillo::testing
