/*
 * Gives guides distinct folder names that hold only a-z, 0-9, "_" and "-". The result depends on
 * the order of the guides, since a name once given is closed to those after it.
 */
#include "quillo-site/site_names.h"

#include <filesystem>
#include <set>

namespace quillo {

namespace {

std::string cleaned(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const bool kept =
            (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '_';
        // Works byte by byte, so a UTF-8 character of two bytes becomes two dashes.
        out += kept ? lower : '-';
    }
    return out.empty() ? "guide" : out;
}

} // namespace

std::vector<std::string> guideFolderNames(const std::vector<SiteGuidePath>& guides) {
    // The site's own folders, and names that a page of the site's root has.
    std::set<std::string> taken = {"assets", "search"};
    std::vector<std::string> names;
    for (const auto& guide : guides) {
        const std::filesystem::path path(guide.path);
        std::string name = cleaned(path.stem().string());
        if (taken.contains(name) && !guide.root.empty()) {
            std::error_code error;
            const auto below = std::filesystem::relative(path, guide.root, error);
            if (!error) name = cleaned((below.parent_path() / below.stem()).generic_string());
        }
        // The longer name can be taken too: "Assets.ng" directly in its root gives "assets" both
        // times and ends as "assets-2".
        if (taken.contains(name)) {
            const std::string base = name;
            for (int n = 2; taken.contains(name); ++n)
                name = base + "-" + std::to_string(n);
        }
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

} // namespace quillo
