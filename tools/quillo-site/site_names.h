// The folder names of a site's guides, made from their file names.
#pragma once

#include <string>
#include <vector>

namespace quillo {

/// One guide to publish: its path, and the folder it was found under (empty when named alone).
struct SiteGuidePath {
    std::string path;
    std::string root;
};

/// A folder name for each guide, in their order: the file's name without its extension, in
/// lower case, with every character but a-z, 0-9, '-' and '_' as '-'; when that is taken (by a
/// guide before it, or by the site's own folders), the path below its root joined with '-';
/// when that is taken too, a number is added. So a name depends only on the guides before.
std::vector<std::string> guideFolderNames(const std::vector<SiteGuidePath>& guides);

} // namespace quillo
