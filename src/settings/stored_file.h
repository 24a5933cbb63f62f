// The operating system's side of the settings file: looking at it, reading it, replacing it.
#pragma once

#include "guide/native_path.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quillo {

/// What tells one state of a file from another without reading it: its identity (device and
/// inode, or volume and file index), its size and its times, in the system's own units.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t fileId = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at a path, or nothing when there is none; `known` is false when
/// whether there is one could not be told.
struct StampLook {
    std::optional<FileStamp> stamp;
    bool known = false;
};

/// Looks at the file at `path`, following links.
StampLook stampAt(const std::string& path);

/// True when any later change of the file will show in its stamp: its times lie before the
/// clock the system stamps changes with, by more than a file system keeping whole seconds needs.
bool settled(const FileStamp& stamp);

/// The file as read: its bytes (empty when there is no file), or nothing when there is one that
/// cannot be read or is no regular file (a folder, a pipe that would block); and the stamp of
/// the file that was read.
struct FileRead {
    std::optional<std::string> bytes;
    std::optional<FileStamp> stamp;
};

/// Reads the file at `path`, stamped before it is read.
FileRead readStoredFile(const std::string& path);

/// Replaces the file at `target` with `bytes` through a temporary file in the same folder put
/// in its place in one step, so that readers see either the old or the new file. Gives the stamp
/// of the new file; failures leave the old file as it was and give nothing.
std::optional<FileStamp> replaceStoredFile(const std::filesystem::path& target,
                                           const std::string& bytes);

/// The folder under which Quillo keeps its settings folder when the environment names none:
/// the account's home folder (POSIX) or roaming application data (Windows); empty when unknown.
std::string accountSettingsBase();

} // namespace quillo
