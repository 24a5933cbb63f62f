// The mounted file systems the open dialog offers as drives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillo::select {

/// A mounted file system as the platform reports it.
struct Volume {
    std::string mountPoint;
    std::string type;
    bool ready = true;
};

/// True for kernel and virtual file systems that hold no files of the user (proc, sysfs,
/// cgroup ...) and for mount points under /proc, /sys, /dev and /run (but /run/media/).
bool isPseudoFileSystem(std::string_view type, std::string_view mountPoint);

/// The drive entries "[-" + mount point + "-]" of the ready, real volumes, by mount point,
/// each mount point once.
std::vector<std::string> driveEntries(const std::vector<Volume>& volumes);

/// The mounted volumes whose mount point is a folder.
std::vector<Volume> mountedVolumes();

/// The drive entries: built from mountedVolumes() into `cache` when it is empty, afterwards
/// `cache` as it stands, so that the list stays the same for the rest of the run.
const std::vector<std::string>& cachedDriveEntries(std::vector<std::string>& cache);

} // namespace quillo::select
