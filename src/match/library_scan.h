// The guides in a set of folders and their subfolders.
#pragma once

#include "guide/oem.h"

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace quillo {

/// A guide of the library: where it is and its title as the open dialog lists it.
struct LibraryGuide {
    std::string path;
    std::u16string title;
    bool operator==(const LibraryGuide&) const = default;
};

/// Every file under `folders` (subfolders included) that is a guide by its magic, whatever its
/// name, in folder order and then by name, depth first. Links to folders are followed once:
/// a folder reached again (a link loop, or two links to one folder) is passed over, as are
/// folders that cannot be read; a file reached twice is listed once. Titles are read through
/// `table` (code page 437 when null).
std::vector<LibraryGuide> scanLibrary(const std::vector<std::string>& folders,
                                      const CodePageTable* table = nullptr);
/// scanLibrary() that ends early, with the guides found so far, once a stop of `stop` is
/// requested: no further folder or file is read.
std::vector<LibraryGuide> scanLibrary(const std::vector<std::string>& folders,
                                      const CodePageTable* table, std::stop_token stop);

/// The code page a guide's title is read in, asked with the guide's path (437 when null).
using CodePageOfGuide = std::function<const CodePageTable*(const std::string& path)>;

/// scanLibrary() with each guide's title read in the code page `codePageOf` gives for it.
std::vector<LibraryGuide> scanLibraryWith(const std::vector<std::string>& folders,
                                          const CodePageOfGuide& codePageOf,
                                          std::stop_token stop = {});

/// What a walk of the library finds, handed on as it is found.
struct LibraryWalkHandlers {
    /// A guide, in scanLibrary()'s order.
    std::function<void(LibraryGuide&& guide)> onGuide;
    /// When set, every file of the walk that may be a guide (a regular file, reached once) is
    /// handed on here, in the same order, without being opened, and onGuide is not called:
    /// for a caller that opens each file anyway, and tells a guide from another file itself.
    std::function<void(std::string&& path)> onFile;
    /// A folder or a file that could not be read, with the errno value that says why (EACCES
    /// for a folder or file that may not be read); the walk goes on.
    std::function<void(const std::string& path, int error)> onUnreadable;
};

/// The walk of scanLibrary(), each guide handed on as soon as it is found, and the folders and
/// files it could not read told too (the others, passed over in silence by scanLibrary(), are
/// the same). Ends early once a stop of `stop` is requested.
void walkLibrary(const std::vector<std::string>& folders, const CodePageOfGuide& codePageOf,
                 std::stop_token stop, const LibraryWalkHandlers& handlers);

} // namespace quillo
