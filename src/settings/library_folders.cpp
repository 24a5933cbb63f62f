#include "settings/library_folders.h"

#include "settings/absolute_path.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>

namespace quillo {

namespace {

constexpr std::string_view kFolderKey = "Folder";

/// The number of a key "FolderN" (the word in any case), or nothing for another key.
std::optional<int> folderNumber(std::string_view key) {
    // The word alone, without a digit after it, is not a folder key.
    if (key.size() <= kFolderKey.size() ||
        !sameIniName(key.substr(0, kFolderKey.size()), kFolderKey))
        return std::nullopt;
    const std::string_view digits = key.substr(kFolderKey.size());
    // Refuses a sign, which from_chars would take in "Folder-1".
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int number = 0;
    const auto [rest, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Digits too large for an int, as in "Folder99999999999", end here and the key is passed over.
    if (error != std::errc() || rest != digits.data() + digits.size()) return std::nullopt;
    return number;
}

/// The folders of `paths` as they are kept, without empty or repeated ones, in their order.
std::vector<std::string> keptFolders(const std::vector<std::string>& paths) {
    std::vector<std::string> folders;
    std::set<std::string> seen;
    for (const std::string& path : paths) {
        std::string folder = libraryFolderPath(path);
        // Repeats are found on the normalised form, so "/a" and "/a/" count as one folder and the
        // first keeps its place.
        if (!folder.empty() && seen.insert(folder).second) folders.push_back(std::move(folder));
    }
    return folders;
}

} // namespace

std::string libraryFolderPath(const std::string& path) {
    std::string folder(trimIniBlanks(path));
    while (!folder.empty()) {
        std::filesystem::path normal(absolutePath(folder));
        // "/a/" names the folder "/a" names; a root keeps its separator.
        if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
        std::string kept = normal.string();
        // "/a /" is "/a " without its separator, and so "/a", as the file reads it back.
        const std::string_view trimmed = trimIniBlanks(kept);
        if (trimmed.size() == kept.size()) return kept;
        folder = std::string(trimmed);
    }
    return {};
}

std::vector<std::string> libraryFolders(const Settings& settings) {
    struct Numbered {
        int number;
        std::string path;
    };
    std::vector<Numbered> numbered;
    for (IniEntry& entry : settings.sectionEntries(kLibrarySection))
        if (const auto number = folderNumber(entry.key))
            numbered.push_back({*number, std::move(entry.value)});
    // Sorted as numbers, so "Folder10" comes after "Folder2"; the stable sort keeps file order for
    // equal numbers such as "Folder1" and "Folder01".
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    std::vector<std::string> paths;
    for (Numbered& n : numbered)
        paths.push_back(std::move(n.path));
    return keptFolders(paths);
}

void setLibraryFolders(Settings& settings, const std::vector<std::string>& folders) {
    std::vector<IniEntry> entries;
    // Numbers count the folders kept, not those passed in: "/a", "/a/", "/b" become Folder1 and
    // Folder2 without a gap.
    for (std::string& folder : keptFolders(folders))
        entries.push_back(
            {std::string(kFolderKey) + std::to_string(entries.size() + 1), std::move(folder)});
    settings.setSection(kLibrarySection, std::move(entries));
}

} // namespace quillo
