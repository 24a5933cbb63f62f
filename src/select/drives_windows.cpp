// The drives of a Windows machine: its drive letters, with their labels, and the home folder.
#include "select/drives.h"

#include "guide/wide_path.h"

#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <windows.h>

namespace quillo::select {

namespace {

/// `folder`'s last part ("ann" of "C:\Users\ann").
std::string lastPart(const std::string& folder) {
    const auto cut = folder.find_last_of("\\/");
    return cut == std::string::npos ? folder : folder.substr(cut + 1);
}

} // namespace

std::vector<Drive> mountedDrives() {
    std::vector<Drive> drives;
    wchar_t roots[512] = {};
    const DWORD length = ::GetLogicalDriveStringsW(sizeof roots / sizeof roots[0] - 1, roots);
    if (length == 0 || length >= sizeof roots / sizeof roots[0]) return drives;
    // "A:\", "C:\", ... one after another, each ended by a NUL.
    for (const wchar_t* root = roots; *root; root += std::wcslen(root) + 1) {
        wchar_t label[MAX_PATH + 1] = {};
        // Fails for a drive that is not ready, such as a CD drive without a disc.
        if (!::GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                                     0))
            continue;
        const std::optional<std::string> folder = utf8Path(root);
        if (!folder) continue;
        std::string name = utf8Path(label).value_or(std::string());
        if (name.empty()) name = folder->substr(0, folder->size() - 1); // "C:"
        drives.push_back({name, *folder});
    }
    if (const wchar_t* home = ::_wgetenv(L"USERPROFILE"); home && *home) {
        if (std::optional<std::string> folder = utf8Path(home)) {
            while (folder->size() > 3 && (folder->back() == '\\' || folder->back() == '/'))
                folder->pop_back();
            drives.push_back({lastPart(*folder), *folder});
        }
    }
    return drives;
}

} // namespace quillo::select
