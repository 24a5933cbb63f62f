#include "instance/place.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillo::instance {

namespace {

std::string userName() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return entry->pw_name;
    return std::to_string(::getuid());
}

/// The variable `name` when it holds an absolute path, else "".
std::string absoluteFolder(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    std::string folder(value);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

/// Whether `folder` is a folder (not a link) of the user's that nobody else may enter; made so
/// when it is not there.
bool isPrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace

ChannelPlace channelPlace(const Texts& texts) {
    ChannelPlace place;
    if (const std::string runtime = absoluteFolder("XDG_RUNTIME_DIR"); !runtime.empty()) {
        place.folder = runtime + "/quillo";
    } else {
        std::string temporary = absoluteFolder("TMPDIR");
        if (temporary.empty()) temporary = "/tmp";
        place.folder = temporary + "/quillo-" + std::to_string(::getuid());
    }
    const std::string stem = place.folder + "/quillo-" + userName();
    place.socketPath = stem + ".socket";
    place.lockPath = stem + ".lock";
    if (!isPrivateFolder(place.folder)) {
        place.error = texts.get(Text::ChannelFolderUnsafe);
        if (const auto at = place.error.find("%1"); at != std::string::npos)
            place.error.replace(at, 2, place.folder);
    }
    return place;
}

} // namespace quillo::instance
