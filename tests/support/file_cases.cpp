/*
 * Makes one file, folder or link for each way that opening can fail, so that a reader's error
 * messages can be tested. makeFileCase() starts from the bytes of a good file, changes them or the
 * path as the case asks, and returns the path; fileCaseName() gives each case its own file name.
 * The permission case works only where permissions apply, so a test asks permissionsDoNotApply()
 * first and skips with the reason given.
 */
#include "support/file_cases.h"

#include <filesystem>
#include <stdexcept>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillo::testing {

std::string fileCaseName(FileCase c) {
    switch (c) {
    case FileCase::Missing:
        return "Missing";
    case FileCase::Folder:
        return "Folder";
    case FileCase::NoPermission:
        return "NoPermission";
    case FileCase::LinkLoop:
        return "LinkLoop";
    case FileCase::TooShort:
        return "TooShort";
    case FileCase::BadMagic:
        return "BadMagic";
    case FileCase::Good:
        return "Good";
    }
    return "?";
}

std::string makeFileCase(const TempDir& dir, FileCase c, const std::vector<std::uint8_t>& good,
                         std::size_t magicSize) {
    const std::string name = "file-" + fileCaseName(c);
    std::vector<std::uint8_t> bytes = good;
    switch (c) {
    case FileCase::Missing:
        return dir.path(name);
    case FileCase::Folder:
        std::filesystem::create_directory(dir.path(name));
        return dir.path(name);
    case FileCase::NoPermission: {
        const std::string path = dir.write(name, bytes);
#ifdef _WIN32
        throw std::runtime_error("no permission bits to take away on Windows: " + path);
#else
        // The file is written first and loses its permissions afterwards, as it could not be
        // opened for writing the other way round.
        if (::chmod(path.c_str(), 0) != 0) throw std::runtime_error("cannot chmod " + path);
        return path;
#endif
    }
    case FileCase::LinkLoop: {
        const std::string other = dir.path(name + "-back");
        // A symbolic link may point to a name that does not exist yet, so the first can be made
        // before the second closes the loop.
        std::filesystem::create_symlink(other, dir.path(name));
        std::filesystem::create_symlink(dir.path(name), other);
        return dir.path(name);
    }
    case FileCase::TooShort:
        // A magic of 4 bytes leaves 3. `magicSize` must be at least 1, because 0 less 1 wraps
        // round to a huge size.
        bytes.resize(magicSize - 1);
        break;
    case FileCase::BadMagic:
        // Inverting the bits changes each byte whatever its value: 4E becomes B1. The length
        // stays, so the file fails by its magic and not by its size.
        for (std::size_t i = 0; i < magicSize && i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
        break;
    case FileCase::Good:
        break;
    }
    return dir.write(name, bytes);
}

bool permissionsDoNotApply() {
#ifdef _WIN32
    return true;
#else
    // The effective user is the one that counts when a file is opened.
    return ::geteuid() == 0;
#endif
}

std::string whyPermissionsDoNotApply() {
#ifdef _WIN32
    return "Windows has no POSIX permissions to take away";
#else
    return "permissions do not stop root";
#endif
}

} // namespace quillo::testing
