#include "select/drives.h"

#include <QStorageInfo>

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace quillo::select {

namespace {

constexpr std::string_view kPseudoTypes[] = {
    "autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2", "configfs",
    "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl", "hugetlbfs",
    "mqueue",     "nsfs",        "proc",     "pstore",   "ramfs",   "rpc_pipefs",
    "securityfs", "selinuxfs",   "squashfs", "sysfs",    "tracefs", "fuse.gvfsd-fuse",
};

bool under(std::string_view path, std::string_view folder) {
    return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

} // namespace

bool isPseudoFileSystem(std::string_view type, std::string_view mountPoint) {
    if (std::ranges::find(kPseudoTypes, type) != std::end(kPseudoTypes)) return true;
    if (under(mountPoint, "/proc") || under(mountPoint, "/sys") || under(mountPoint, "/dev"))
        return true;
    // Removable media are mounted below /run/media on some systems; the rest of /run is the
    // system's own.
    return under(mountPoint, "/run") && !under(mountPoint, "/run/media");
}

std::vector<std::string> driveEntries(const std::vector<Volume>& volumes) {
    std::vector<std::string> points;
    for (const Volume& v : volumes) {
        if (!v.ready || v.mountPoint.empty() || isPseudoFileSystem(v.type, v.mountPoint)) continue;
        points.push_back(v.mountPoint);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    std::vector<std::string> entries;
    entries.reserve(points.size());
    for (const std::string& p : points)
        entries.push_back("[-" + p + "-]");
    return entries;
}

std::vector<Volume> mountedVolumes() {
    std::vector<Volume> out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const std::string point = s.rootPath().toStdString();
        // Containers mount single files (/etc/hosts ...); only folders can be moved to.
        std::error_code ec;
        if (!s.isValid() || !std::filesystem::is_directory(point, ec)) continue;
        out.push_back({point, s.fileSystemType().toStdString(), s.isReady()});
    }
    return out;
}

const std::vector<std::string>& cachedDriveEntries(std::vector<std::string>& cache) {
    if (cache.empty()) cache = driveEntries(mountedVolumes());
    return cache;
}

} // namespace quillo::select
