// Why a guide or a help file could not be opened.
#pragma once

namespace quillo {

/// The reason opening a file failed; reported to the user, never thrown.
enum class OpenError {
    Missing,        ///< nothing exists at the path
    NotRegularFile, ///< a folder, a device, a FIFO or a socket
    NoPermission,   ///< it exists but may not be read
    LinkLoop,       ///< its symbolic links lead round in a loop (or too far to follow)
    TooShort,       ///< too short to hold the header its kind of file starts with
    NotAGuide,      ///< its first bytes are not the magic of its kind of file
};

} // namespace quillo
