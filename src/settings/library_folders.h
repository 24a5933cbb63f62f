// The folders of the guide library, kept in a list section of the settings file.
#pragma once

#include "settings/settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// The section that lists the library's folders, one key "Folder1" to "FolderN" each.
inline constexpr std::string_view kLibrarySection = "Library";

/// The stored folders in the order of their numbers (the order of the file for equal ones):
/// blanks around a value dropped, made absolute and normalised as Path keys are (without a
/// separator at the end), empty and repeated ones left out. A key that is not "Folder" followed by
/// a number (in any case) and a line that is no key are passed over; the others are still read.
/// Nothing is written.
std::vector<std::string> libraryFolders(const Settings& settings);

/// The form a folder is kept in: blanks around it dropped (those before a separator at the end
/// too), absolute, normalised, without a separator at the end (a root keeps its own); "" for a
/// path of blanks.
std::string libraryFolderPath(const std::string& path);

/// Replaces the section with `folders`, in their order, as "Folder1" to "FolderN", each made
/// absolute and normalised; empty and repeated ones are left out. One write, told to the
/// listeners as a change of the whole section.
void setLibraryFolders(Settings& settings, const std::vector<std::string>& folders);

} // namespace quillo
