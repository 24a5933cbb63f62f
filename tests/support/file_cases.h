// Files that cannot be opened for each reason a reader gives, and one that can.
#pragma once

#include "support/temp_dir.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillo::testing {

/// What lies at the path a test opens.
enum class FileCase {
    Missing,      // nothing
    Folder,       // a folder
    NoPermission, // the good file, with no permission to read it
    LinkLoop,     // a symbolic link to a link that leads back to the first (POSIX only)
    TooShort,     // the good file cut to one byte less than its magic
    BadMagic,     // the good file with its magic changed
    Good,         // the good file
};

/// The case's name, for test names and messages.
std::string fileCaseName(FileCase c);

/// Makes `c` in `dir` from `good`, the bytes of a file that opens, whose kind starts with a
/// magic of `magicSize` bytes; returns the path.
std::string makeFileCase(const TempDir& dir, FileCase c, const std::vector<std::uint8_t>& good,
                         std::size_t magicSize);

/// True when permissions do not stop this process from reading a file (it runs as root), so
/// FileCase::NoPermission cannot be made.
bool permissionsDoNotApply();

/// Why permissionsDoNotApply(), for the message of a test that skips.
std::string whyPermissionsDoNotApply();

} // namespace quillo::testing
