// The real public guides that some tests read. They live outside the project, in the folder
// QUILLO_SHARED_GUIDES names (../shared/guides; each test program that reads them defines it),
// and a test that reads them skips with a message when the folder is absent.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace quillo::testing {

/// Every guide file of the shared folder (a regular file named *.ng, in any case), sorted by
/// path; none when the folder is absent.
inline std::vector<std::filesystem::path> realGuides() {
    std::vector<std::filesystem::path> guides;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(QUILLO_SHARED_GUIDES, error)) {
        std::string extension = e.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (e.is_regular_file(error) && extension == ".ng") guides.push_back(e.path());
    }
    std::sort(guides.begin(), guides.end());
    return guides;
}

} // namespace quillo::testing
