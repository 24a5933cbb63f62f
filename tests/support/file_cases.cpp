#include "support/file_cases.h"

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillo::testing {

std::string fileCaseName(FileCase c) {
    switch (c) {
    case FileCase::Missing:
        return "Missing";
    case FileCase::Folder:
        return "Folder";
    case FileCase::NoPermission:
        return "NoPermission";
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
        if (::chmod(path.c_str(), 0) != 0) throw std::runtime_error("cannot chmod " + path);
        return path;
    }
    case FileCase::TooShort:
        bytes.resize(magicSize - 1);
        break;
    case FileCase::BadMagic:
        for (std::size_t i = 0; i < magicSize && i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
        break;
    case FileCase::Good:
        break;
    }
    return dir.write(name, bytes);
}

bool permissionsDoNotApply() {
    return ::geteuid() == 0;
}

} // namespace quillo::testing
