// What the open dialog lists for a folder: its guides and help files with their descriptions,
// its subfolders and the drives, and where each entry of the folder list leads. No widgets.
#pragma once

#include "select/drives.h"
#include "settings/settings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::select {

/// The separator of the platform's paths ('/', on Windows '\\'); every folder path here ends
/// with it.
inline constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

/// `path` made absolute and tidy ("//" and "/./" removed, on Windows every '/' made '\\'),
/// ending with the separator; "" for "".
std::string folderPath(std::string_view path);

/// True when `path` names a help file: it ends with ".hlp" in any case.
bool isHelpFile(std::string_view path);

/// The subfolders of `dir` as "[name]", sorted, after "[..]" for the parent unless `dir` is a
/// root ("/", or a drive's "C:\\" on Windows). Hidden folders (names starting with ".") are left
/// out; a folder that cannot be read has no subfolders.
std::vector<std::string> subfolderEntries(const std::string& dir);

/// subfolderEntries(dir) followed by the drive entries, the drives read into `drives` (as
/// cachedDrives() keeps them) on first use.
std::vector<std::string> folderAndDriveEntries(const std::string& dir, std::vector<Drive>& drives);

/// The names of the guides ("*.NG") of `dir`, then with `winHelp` its help files ("*.HLP"),
/// matched without regard to case, each group by name. Hidden files are left out.
std::vector<std::string> listedFiles(const std::string& dir, bool winHelp);

/// The line of file `name` of `dir`: a guide's title, read in the code page `settings` keep for
/// it; a help file's ">>" (with `identify`) followed by its title or, when it has none, its
/// name; "" for a file that is not a guide.
std::string describe(Settings& settings, const std::string& dir, const std::string& name,
                     bool identify);

/// describe() for each of listedFiles(dir, winHelp), in that order; the single line `noneText`
/// when there is no file.
std::vector<std::string> describeFiles(Settings& settings, const std::string& dir, bool winHelp,
                                       bool identify, const std::string& noneText);

/// Where the folder list's `entry` leads from `dir`: "[..]" to the parent (a root is its own),
/// "[-" + absolute folder + "-]" (the root's drive entry "[-/-]") to the folder, "[name]" into the
/// subfolder; anything else stays in `dir`. Names keep their case. A drive named otherwise leads
/// where FolderListing::folderAt() says.
std::string movedFolder(const std::string& dir, std::string_view entry);

/// How a folder is listed.
struct ListOptions {
    bool winHelp = false;
    bool alphaSort = false;
    bool identify = true;
    std::string noneText = "  None";
};

/// Everything the open dialog shows for one folder.
struct FolderListing {
    std::string dir;                        // the folder, ending with the separator
    bool readable = true;                   // false when the folder could not be read
    std::vector<std::string> files;         // listedFiles()
    std::vector<std::string> descriptions;  // describeFiles(), one line per file (or the none line)
    std::vector<std::string> shown;         // the lines of list 900
    std::vector<int> shownFile;             // per shown line its index in files, -1 for none
    std::vector<std::string> folders;       // folderAndDriveEntries(): the lines of list 901
    std::vector<std::string> folderTargets; // per line of `folders` the folder it leads to

    /// The full path of the file of shown line `line` (0-based), or "" when it has none.
    std::string chosenPath(int line) const;
    /// The folder that line `line` (0-based) of `folders` leads to, or `dir` when it has none.
    std::string folderAt(int line) const;
};

/// Lists `dir` (a folder path as folderPath() gives it). With `alphaSort` the shown lines are
/// in ascending order, lines of equal text in folder order; each keeps its own file.
FolderListing listFolder(Settings& settings, const std::string& dir, const ListOptions& options,
                         std::vector<Drive>& drives);

} // namespace quillo::select
