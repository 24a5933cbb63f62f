// The drives of a Linux machine: /proc/self/mountinfo, /dev/disk/by-label and the home folder.
#include "select/drives.h"

#include <QDir>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillo::select {

namespace {

namespace fs = std::filesystem;

std::string readAll(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The labels of /dev/disk/by-label, by the device each links to.
std::map<std::string, std::string> labelsByDevice() {
    std::map<std::string, std::string> labels;
    std::error_code ec;
    for (fs::directory_iterator it("/dev/disk/by-label", ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code resolved;
        const fs::path device = fs::canonical(it->path(), resolved);
        if (!resolved) labels[device.string()] = decodeLabel(it->path().filename().string());
    }
    return labels;
}

} // namespace

std::vector<Drive> mountedDrives() {
    std::vector<Mount> mounts = parseMountInfo(readAll("/proc/self/mountinfo"));
    // Labels link to the device itself; a mount may name it by another link (/dev/mapper/...).
    for (Mount& m : mounts) {
        if (!m.source.starts_with("/dev/")) continue;
        std::error_code ec;
        const fs::path device = fs::canonical(m.source, ec);
        if (!ec) m.source = device.string();
    }
    return userDrives(mounts, QDir::homePath().toStdString(), labelsByDevice());
}

} // namespace quillo::select
