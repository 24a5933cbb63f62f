// Helpers shared by the reader's tests: guides written to temporary files.
#pragma once

#include "guide_writer.h"
#include "ng_file.h"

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
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path m_dir;
};

/// The guide in `bytes`, opened with its menus.
NgFile openBytes(std::vector<std::uint8_t> bytes);

/// UTF-16 text of ASCII `s`, for comparisons.
std::u16string u16(std::string_view s);

} // namespace quillo::testing

namespace quillo {
/// Readable failure messages for menus.
void PrintTo(const NgMenu& menu, std::ostream* os);
} // namespace quillo
