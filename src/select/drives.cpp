// The drives worked out from mount and label tables, and the lines the folder list shows.
#include "select/drives.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace quillo::select {

namespace {

// Shared over the network: a server's files are the user's as much as a disk's.
constexpr std::string_view kNetworkTypes[] = {
    "9p",
    "afs",
    "ceph",
    "cifs",
    "davfs",
    "fuse.sshfs",
    "fuse.rclone",
    "fuse.glusterfs",
    "fuse.vmhgfs-fuse",
    "glusterfs",
    "ncpfs",
    "nfs",
    "nfs4",
    "smb3",
    "smbfs",
    "vboxsf",
    "virtiofs",
};

// Read-only images of installed software (snaps, live systems), though on a block device.
constexpr std::string_view kImageTypes[] = {"squashfs", "erofs", "cramfs"};

// Pools whose source names a dataset, not a device.
constexpr std::string_view kPoolTypes[] = {"zfs"};

constexpr std::string_view kSystemFolders[] = {
    "/bin",  "/boot", "/dev",  "/efi",  "/etc", "/lib", "/lib32", "/lib64", "/opt",
    "/proc", "/run",  "/sbin", "/snap", "/sys", "/tmp", "/usr",   "/var",
};

bool under(std::string_view path, std::string_view folder) {
    return path == folder ||
           (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

template <std::size_t N> bool isOneOf(std::string_view value, const std::string_view (&list)[N]) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

bool inSystemFolder(std::string_view mountPoint) {
    // Removable media are mounted below /run/media on some systems; the rest of /run is the
    // system's own.
    if (under(mountPoint, "/run/media")) return false;
    return std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders),
                       [mountPoint](std::string_view f) { return under(mountPoint, f); });
}

bool inHiddenFolder(std::string_view path) {
    return path.find("/.") != std::string_view::npos;
}

/// The whole file system is mounted: its own root, or the subvolume its options name (btrfs).
bool isWholeFileSystem(const Mount& m) {
    if (m.root == "/") return true;
    std::string_view options = m.superOptions;
    const std::string subvolume = "subvol=" + m.root;
    while (!options.empty()) {
        const auto comma = options.find(',');
        if (options.substr(0, comma) == subvolume) return true;
        if (comma == std::string_view::npos) break;
        options.remove_prefix(comma + 1);
    }
    return false;
}

/// A field of mountinfo with its octal escapes ("\040" for a blank) decoded.
std::string unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                       field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::string lastPart(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    const auto cut = folder.rfind('/');
    const std::string_view name = cut == std::string_view::npos ? folder : folder.substr(cut + 1);
    return name.empty() ? std::string("/") : std::string(name);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::vector<Mount> parseMountInfo(std::string_view text) {
    std::vector<Mount> mounts;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::vector<std::string_view> w = words(text.substr(at, end - at));
        at = end + 1;
        // id, parent, major:minor, root, mount point, options, optional fields, "-", type,
        // source, super options.
        const auto dash = std::find(w.begin() + std::min<std::ptrdiff_t>(6, std::ssize(w)), w.end(),
                                    std::string_view("-"));
        if (dash == w.end() || w.end() - dash < 3) continue;
        Mount m{std::string(w[2]),     unescape(w[3]),        unescape(w[4]),
                unescape(*(dash + 1)), unescape(*(dash + 2)), std::string()};
        if (w.end() - dash > 3) m.superOptions = unescape(*(dash + 3));
        mounts.push_back(std::move(m));
    }
    return mounts;
}

bool holdsUserFiles(const Mount& m) {
    if (!m.mountPoint.starts_with('/') || m.mountPoint == "/") return false;
    if (!isWholeFileSystem(m) || inSystemFolder(m.mountPoint) || inHiddenFolder(m.mountPoint))
        return false;
    if (isOneOf(m.type, kImageTypes)) return false;
    if (isOneOf(m.type, kNetworkTypes) || isOneOf(m.type, kPoolTypes)) return true;
    return m.source.starts_with("/dev/");
}

std::string decodeLabel(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int high = hexDigit(name[i + 2]);
            const int low = hexDigit(name[i + 3]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

std::vector<Drive> userDrives(const std::vector<Mount>& mounts, std::string_view home,
                              const std::map<std::string, std::string>& labels) {
    // A mount hides whatever was mounted at the same point before it.
    std::map<std::string, const Mount*> shown;
    for (const Mount& m : mounts)
        shown[m.mountPoint] = &m;
    const auto nameOf = [&labels](const Mount* m, const std::string& folder) {
        const auto label = m ? labels.find(m->source) : labels.end();
        return label != labels.end() && !label->second.empty() ? label->second : lastPart(folder);
    };
    const auto mountAt = [&shown](const std::string& folder) -> const Mount* {
        const auto it = shown.find(folder);
        return it == shown.end() ? nullptr : it->second;
    };

    std::vector<Drive> drives{{nameOf(mountAt("/"), "/"), "/"}};
    std::string homeFolder(home);
    while (homeFolder.size() > 1 && homeFolder.back() == '/')
        homeFolder.pop_back();
    if (!homeFolder.empty() && homeFolder != "/")
        drives.push_back({nameOf(mountAt(homeFolder), homeFolder), homeFolder});

    // A file system mounted whole at several points (a bind mount of it) is listed once.
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& [point, m] : shown) {
        if (!holdsUserFiles(*m) || point == homeFolder) continue;
        if (!seen.insert({m->device, m->root}).second) continue;
        drives.push_back({nameOf(m, point), point});
    }
    return drives;
}

std::string driveEntry(const Drive& drive) {
    return "[-" + drive.name + "-]";
}

const std::vector<Drive>& cachedDrives(std::vector<Drive>& cache) {
    if (cache.empty()) cache = mountedDrives();
    return cache;
}

} // namespace quillo::select
