// Folders of guides and help files for the tests of the open dialog and its listing.
#pragma once

#include "guide-writer/guide_writer.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quillo::testing {

/// The bytes of a guide titled `title` (OEM bytes) with one text entry.
inline std::vector<std::uint8_t> guideTitled(const std::string& title) {
    GuideWriter w;
    w.title = title;
    w.addLong({"Some text"});
    return w.build();
}

/// A help file whose system header holds `title`.
inline std::vector<std::uint8_t> helpTitled(const std::string& title) {
    HelpSpec recipe;
    recipe.title = title;
    return makeHelpFile(recipe);
}

/// Makes folder `name` (and its parents) inside `dir`; its path with the separator at the end.
inline std::string makeFolder(const TempDir& dir, const std::string& name) {
    std::filesystem::create_directories(dir.path(name));
    return dir.path(name) + "/";
}

} // namespace quillo::testing
