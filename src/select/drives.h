// The drives the open dialog offers: the root (on Windows the drive letters), the home folder and
// the mounted volumes that hold the user's files, each by its name.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::select {

/// A mounted file system, as a line of /proc/self/mountinfo describes it.
struct Mount {
    std::string device;       // "major:minor" of the file system
    std::string root;         // the folder of the file system seen at the mount point
    std::string mountPoint;   // where it is mounted
    std::string type;         // "ext4", "nfs4", "tmpfs" ...
    std::string source;       // the device or the server share
    std::string superOptions; // the file system's own options ("rw,subvol=/@home" ...)
};

/// The mounts of `text`, in the form of /proc/self/mountinfo, in its order; the octal escapes of
/// blanks and backslashes are decoded, lines without the fields of a mount are left out.
std::vector<Mount> parseMountInfo(std::string_view text);

/// True when `mount` holds the user's files: a whole file system (no bind mount of a folder), on
/// a block device or shared over the network, mounted outside the system's folders (/proc, /sys,
/// /dev, /run but /run/media, /boot, /snap, /usr, /var ...) and outside hidden folders; never
/// memory (tmpfs), overlay, kernel or read-only image (squashfs) file systems. The root is not a
/// volume of its own: userDrives() always lists it.
bool holdsUserFiles(const Mount& mount);

/// A volume label as /dev/disk/by-label names it: its "\xNN" escapes decoded.
std::string decodeLabel(std::string_view name);

/// A drive: the name it is listed by and the folder it leads to.
struct Drive {
    std::string name;
    std::string folder;
    bool operator==(const Drive&) const = default;
};

/// The drives of `mounts`: the root "/" first, then the `home` folder, then the volumes that
/// hold the user's files by mount point, each folder once. A drive is named by the label that
/// `labels` gives its source device, or else by the last part of its folder (the root: "/").
std::vector<Drive> userDrives(const std::vector<Mount>& mounts, std::string_view home,
                              const std::map<std::string, std::string>& labels);

/// The line of the folder list for `drive`: "[-" + name + "-]".
std::string driveEntry(const Drive& drive);

/// The drives of this machine: on Linux userDrives() of /proc/self/mountinfo and
/// /dev/disk/by-label; on Windows each drive letter that is ready, named by its volume label (or
/// as "C:" when it has none) and leading to its root ("C:\\"), then the home folder.
std::vector<Drive> mountedDrives();

/// The drives: read with mountedDrives() into `cache` when it is empty, afterwards `cache` as it
/// stands, so that the list stays the same for the rest of the run.
const std::vector<Drive>& cachedDrives(std::vector<Drive>& cache);

} // namespace quillo::select
