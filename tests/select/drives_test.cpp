// The drives of the open dialog: the root, the home folder and the mounted volumes that hold the
// user's files, each by its name.
#include "select/drives.h"
#include "select/listing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillo::select {
namespace {

using Lines = std::vector<std::string>;

// A desktop's /proc/self/mountinfo: kernel file systems, the system's own mounts, a container's
// layers, snaps, and the user's disks, stick, disc and share.
constexpr std::string_view kDesktop =
    "22 28 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "23 28 0:22 / /sys rw,nosuid,nodev,noexec,relatime shared:2 - sysfs sysfs rw\n"
    "24 28 0:5 / /dev rw,nosuid,relatime shared:8 - devtmpfs udev rw,size=8010000k\n"
    "25 24 0:23 / /dev/pts rw,nosuid,noexec,relatime shared:9 - devpts devpts rw,gid=5\n"
    "26 28 0:24 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw,size=1608k\n"
    "28 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n"
    "29 23 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:4 - cgroup2 cgroup2 rw\n"
    "30 28 259:1 / /boot/efi rw,relatime shared:30 - vfat /dev/nvme0n1p1 rw,fmask=0077\n"
    "31 28 259:3 / /home rw,relatime shared:31 - ext4 /dev/nvme0n1p3 rw\n"
    "32 28 0:27 / /tmp rw,nosuid,nodev shared:32 - tmpfs tmpfs rw\n"
    "33 28 7:1 / /snap/core22/1033 ro,nodev,relatime shared:33 - squashfs /dev/loop1 ro\n"
    "34 26 0:40 / /run/user/1000 rw,nosuid,nodev,relatime shared:400 - tmpfs tmpfs rw,mode=700\n"
    "35 34 0:41 / /run/user/1000/gvfs rw,nosuid,nodev,relatime shared:410 - fuse.gvfsd-fuse "
    "gvfsd-fuse rw,user_id=1000\n"
    "36 28 0:50 / /var/lib/docker/overlay2/4f1c/merged rw,relatime - overlay overlay "
    "rw,lowerdir=/a,upperdir=/b\n"
    "37 28 8:17 / /media/alice/STICK rw,nosuid,nodev,relatime shared:500 - vfat /dev/sdb1 rw\n"
    "38 28 8:33 / /mnt/backup rw,relatime shared:510 - ext4 /dev/sdc1 rw\n"
    "39 28 0:60 / /mnt/nas rw,relatime shared:520 - nfs4 nas.local:/export/alice rw,vers=4.2\n"
    "40 26 11:0 / /run/media/alice/HOLIDAYS\\0402019 ro,nosuid,nodev,relatime shared:530 - "
    "iso9660 /dev/sr0 ro\n"
    "41 28 8:49 /@data /data rw,relatime shared:540 - btrfs /dev/sdd1 rw,subvol=/@data\n"
    "42 28 8:49 /@data/photos /srv/photos rw,relatime shared:540 - btrfs /dev/sdd1 "
    "rw,subvol=/@data\n"
    "43 28 8:17 / /mnt/stick-again rw,relatime shared:500 - vfat /dev/sdb1 rw\n"
    "44 31 0:61 / /home/alice/.cache/doc rw,nosuid,nodev,relatime - fuse.portal portal rw\n"
    "45 31 0:62 / /home/alice/remote rw,nosuid,nodev,relatime - fuse.sshfs alice@server: rw\n"
    "46 28 0:63 / /mnt/ram rw,relatime - tmpfs tmpfs rw\n"
    "47 28 0:64 / /mnt/scratch rw,relatime - ext4 /dev/sde1 rw\n"
    "48 28 0:65 / /mnt/scratch rw,relatime - tmpfs tmpfs rw\n";

// Of the eight lines given, four come out. The empty line, the text that is no mount, the one with
// nothing after its type and the one without a lone dash are dropped without an error, and the
// lines after them are still read.
TEST(Drives, MountInfoLines) {
    const std::vector<Mount> mounts = parseMountInfo(
        "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue\n"
        "40 26 11:0 / /run/media/u/My\\040Disc\\134x ro - iso9660 /dev/sr0 ro\n"
        "41 28 0:5 / /mnt/bare rw - tmpfs tmpfs\n"
        "\n"
        "not a mount\n"
        "42 28 0:5 / /mnt/short rw - tmpfs\n"
        "43 28 0:5 / /mnt/no-dash rw tmpfs tmpfs rw\n"
        "44 28 8:1 / /mnt/last rw shared:3 master:4 - ext4 /dev/sda1 rw");
    // The fields are the device number, root, mount point, type, source and super options. The
    // last three are found from the lone dash, because the number of optional fields before it
    // varies: here none, one or two. Octal escapes are decoded, \040 to a space and \134 to a
    // backslash. The mount options, such as "rw,noatime", are not kept, and missing super options
    // give an empty text.
    const std::vector<Mount> expected = {
        {"98:0", "/mnt1", "/mnt/parent", "ext3", "/dev/root", "rw,errors=continue"},
        {"11:0", "/", "/run/media/u/My Disc\\x", "iso9660", "/dev/sr0", "ro"},
        {"0:5", "/", "/mnt/bare", "tmpfs", "tmpfs", ""},
        {"8:1", "/", "/mnt/last", "ext4", "/dev/sda1", "rw"},
    };
    // Stops here on a wrong count, so the loop cannot index past the end of the expected list.
    ASSERT_EQ(mounts.size(), expected.size());
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        EXPECT_EQ(mounts[i].device, expected[i].device) << i;
        EXPECT_EQ(mounts[i].root, expected[i].root) << i;
        EXPECT_EQ(mounts[i].mountPoint, expected[i].mountPoint) << i;
        EXPECT_EQ(mounts[i].type, expected[i].type) << i;
        EXPECT_EQ(mounts[i].source, expected[i].source) << i;
        EXPECT_EQ(mounts[i].superOptions, expected[i].superOptions) << i;
    }
    EXPECT_TRUE(parseMountInfo("").empty());
}

// The mount point, type and root of a mount all have a say. System folders are compared by whole
// path parts, so /devices and /proc2 pass while /dev/pts and /proc do not, and /run/media passes
// although the rest of /run does not. Types such as tmpfs, squashfs and cgroup2 are refused
// wherever they are mounted. A root other than "/" passes when it is the mounted subvolume itself
// (/@home with subvol=/@home), but not when it is a folder within one (/@home/u/x). The mount at
// "/" is refused because userDrives puts the root in by itself.
TEST(Drives, VolumesThatHoldUserFiles) {
    const struct {
        const char* line;
        bool user;
    } cases[] = {
        {"1 0 8:1 / /mnt/data rw - ext4 /dev/sda1 rw", true},
        {"1 0 8:1 / /media/u/STICK rw - vfat /dev/sdb1 rw", true},
        {"1 0 8:1 / /run/media/u/X rw - vfat /dev/sdb1 rw", true},
        {"1 0 8:1 / /devices rw - ext4 /dev/sda1 rw", true},
        {"1 0 8:1 / /system rw - ext4 /dev/sda1 rw", true},
        {"1 0 8:1 / /running rw - ext4 /dev/sda1 rw", true},
        {"1 0 8:1 / /proc2 rw - xfs /dev/sda1 rw", true},
        {"1 0 8:1 / /srv/sysroot rw - nfs server:/sysroot rw", true},
        {"1 0 0:9 / /mnt/share rw - cifs //nas/share rw", true},
        {"1 0 0:9 / /home/u/remote rw - fuse.sshfs u@host: rw", true},
        {"1 0 0:9 / /tank rw - zfs tank/data rw", true},
        {"1 0 8:1 / /mnt/win rw - fuseblk /dev/sda3 rw", true},
        {"1 0 8:1 /@home /home rw - btrfs /dev/sda2 rw,subvol=/@home", true},
        {"1 0 8:1 /@home/u/x /mnt/x rw - btrfs /dev/sda2 rw,subvol=/@home", false},
        {"1 0 8:1 /srv/share /mnt/bind rw - ext4 /dev/sda1 rw", false},
        {"1 0 8:1 / / rw - ext4 /dev/sda1 rw", false},
        {"1 0 0:4 / /proc rw - proc proc rw", false},
        {"1 0 0:4 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw", false},
        {"1 0 0:4 / /elsewhere rw - cgroup2 cgroup2 rw", false},
        {"1 0 0:4 / /dev/pts rw - devpts devpts rw", false},
        {"1 0 0:4 / /run rw - tmpfs tmpfs rw", false},
        {"1 0 0:4 / /run/lock rw - tmpfs tmpfs rw", false},
        {"1 0 8:1 / /run/user/1000/disk rw - ext4 /dev/sdb1 rw", false},
        {"1 0 0:4 / /tmp rw - tmpfs tmpfs rw", false},
        {"1 0 0:4 / /mnt/ram rw - tmpfs tmpfs rw", false},
        {"1 0 8:1 / /boot rw - ext4 /dev/sda1 rw", false},
        {"1 0 8:1 / /boot/efi rw - vfat /dev/sda1 rw", false},
        {"1 0 7:1 / /snap/core/42 ro - squashfs /dev/loop1 ro", false},
        {"1 0 7:1 / /media/u/live ro - squashfs /dev/loop2 ro", false},
        {"1 0 0:4 / /var/lib/docker/x/merged rw - overlay overlay rw", false},
        {"1 0 8:1 / /usr/local rw - ext4 /dev/sda4 rw", false},
        {"1 0 8:1 / /home/u/.local/share/x rw - ext4 /dev/sda4 rw", false},
        {"1 0 0:4 / /mnt/portal rw - fuse.portal portal rw", false},
        {"1 0 0:4 / /mnt/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw", false},
    };
    for (const auto& c : cases) {
        const std::vector<Mount> mounts = parseMountInfo(c.line);
        // Each line must parse to one mount before mounts[0] is used.
        ASSERT_EQ(mounts.size(), 1u) << c.line;
        EXPECT_EQ(holdsUserFiles(mounts[0]), c.user) << c.line;
    }
}

TEST(Drives, RootHomeAndUserVolumesByName) {
    // Labels are looked up by the mount's source. The EFI label belongs to a volume that is not
    // listed, and having a label must not bring it in.
    const std::map<std::string, std::string> labels = {
        {"/dev/sdc1", "Backup 2TB"}, {"/dev/nvme0n1p1", "EFI"}, {"/dev/sdb1", "STICK"}};
    // The root and the home folder come first, then the volumes in the order of their mount
    // points. A volume without a label takes the last part of its mount point, so /mnt/nas becomes
    // "nas". Of the sample's mounts, /srv/photos is left out as a folder within a subvolume,
    // /mnt/stick-again as a second mount of device 8:17, and /mnt/scratch because a later tmpfs
    // covers the disk there.
    const std::vector<Drive> expected = {
        {"/", "/"},
        {"alice", "/home/alice"},
        {"data", "/data"},
        {"home", "/home"},
        {"remote", "/home/alice/remote"},
        {"STICK", "/media/alice/STICK"},
        {"Backup 2TB", "/mnt/backup"},
        {"nas", "/mnt/nas"},
        {"HOLIDAYS 2019", "/run/media/alice/HOLIDAYS 2019"},
    };
    const std::vector<Mount> mounts = parseMountInfo(kDesktop);
    // The home folder is given with a final slash and listed without one.
    EXPECT_EQ(userDrives(mounts, "/home/alice/", labels), expected);

    Lines entries;
    for (const Drive& d : expected)
        entries.push_back(driveEntry(d));
    // An entry shows the drive's name and not its folder, so the folder cannot be had back from
    // the entry's text alone.
    EXPECT_EQ(entries, (Lines{"[-/-]", "[-alice-]", "[-data-]", "[-home-]", "[-remote-]",
                              "[-STICK-]", "[-Backup 2TB-]", "[-nas-]", "[-HOLIDAYS 2019-]"}));

    // The root by its label; a home that is the root, or a volume of its own, is listed once.
    const std::map<std::string, std::string> rootLabel = {{"/dev/nvme0n1p2", "System"}};
    const std::vector<Drive> atRoot =
        userDrives(parseMountInfo("28 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
                                  "31 28 259:3 / /home rw - ext4 /dev/nvme0n1p3 rw\n"),
                   "/", rootLabel);
    // A home folder of "/" adds no line of its own, and the root keeps its label as its name.
    EXPECT_EQ(atRoot, (std::vector<Drive>{{"System", "/"}, {"home", "/home"}}));
    // Here the home folder is also the mount point of a volume. The two share one line, which
    // leaves eight instead of nine.
    EXPECT_EQ(userDrives(parseMountInfo(kDesktop), "/home", {}).size(), expected.size() - 1);
    // With no mounts and no home folder the root is still listed, so the list has at least one
    // drive.
    EXPECT_EQ(userDrives({}, "", {}), (std::vector<Drive>{{"/", "/"}}));
}

// Only a full \x with two hex digits, in either case, is decoded; a cut or malformed one stays as
// it is. Decoded text is not read again: \x5Cx gives a backslash and an x, which is not taken for
// the start of another escape.
TEST(Drives, LabelsDecoded) {
    const struct {
        const char* name;
        const char* label;
    } cases[] = {
        {"STICK", "STICK"}, {"Backup\\x202TB", "Backup 2TB"}, {"a\\x2fb", "a/b"},
        {"\\x5Cx", "\\x"},  {"cut\\x2", "cut\\x2"},           {"not\\xZZhex", "not\\xZZhex"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeLabel(c.name), c.label) << c.name;
}

// The cache belongs to the caller, and being empty is what marks it as not yet built. This test
// reads the mounts of the machine it runs on, so it checks relations between the results and no
// fixed names.
TEST(Drives, BuiltOnceIntoTheCallersCacheAndKept) {
    std::vector<Drive> cache;
    const std::vector<Drive> first = cachedDrives(cache);
    // Holds as long as nothing is mounted or unmounted between the two calls.
    EXPECT_EQ(first, mountedDrives());
    ASSERT_EQ(cache.size(), first.size());
    ASSERT_FALSE(first.empty());
    // The root's name depends on the label of the machine's disk, so it is taken from the result
    // and just the folder is checked.
    EXPECT_EQ(first.front(), (Drive{first.front().name, "/"}));
    // Each drive leads to a folder of this machine.
    for (const Drive& d : first)
        EXPECT_TRUE(std::filesystem::is_directory(d.folder)) << d.folder;

    // Once built, the list is not looked at again, whatever is mounted meanwhile.
    const Drive gone{"Gone", "/mnt/gone"};
    // One entry is enough for the cache to count as built. Both calls must hand it back unchanged,
    // without adding the machine's real drives.
    std::vector<Drive> kept{gone};
    EXPECT_EQ(cachedDrives(kept), std::vector<Drive>{gone});
    EXPECT_EQ(cachedDrives(kept), std::vector<Drive>{gone});
    EXPECT_EQ(kept, std::vector<Drive>{gone});
}

} // namespace
} // namespace quillo::select
