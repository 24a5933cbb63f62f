// The drives of the open dialog: the mounted file systems that hold the user's files.
#include "select/drives.h"
#include "select/listing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillo::select {
namespace {

using Lines = std::vector<std::string>;

TEST(Drives, RealFileSystemsOnlyByMountPointEachOnce) {
    const std::vector<Volume> volumes = {
        {"/home", "ext4", true},
        {"/proc", "proc", true},
        {"/", "overlay", true},
        {"/sys/fs/cgroup", "cgroup2", true},
        {"/dev/pts", "devpts", true},
        {"/dev/shm", "tmpfs", true},
        {"/media/user/CDROM", "iso9660", false}, // no disc
        {"/mnt/data", "ext4", true},
        {"/home", "ext4", true}, // bind-mounted twice
        {"/run/user/1000", "tmpfs", true},
        {"/run/media/user/STICK", "vfat", true},
        {"/snap/core/42", "squashfs", true},
        {"/proc/sys/fs/binfmt_misc", "binfmt_misc", true},
        {"/tmp", "tmpfs", true},
        {"/srv/sysroot", "nfs", true},
        {"", "ext4", true},
    };
    EXPECT_EQ(driveEntries(volumes),
              (Lines{"[-/-]", "[-/home-]", "[-/mnt/data-]", "[-/run/media/user/STICK-]",
                     "[-/srv/sysroot-]", "[-/tmp-]"}));
    EXPECT_TRUE(driveEntries({}).empty());
}

TEST(Drives, PseudoFileSystems) {
    const struct {
        const char* type;
        const char* mountPoint;
        bool pseudo;
    } cases[] = {
        {"proc", "/proc", true},
        {"sysfs", "/sys", true},
        {"devpts", "/dev/pts", true},
        {"cgroup", "/sys/fs/cgroup/cpu", true},
        {"cgroup2", "/elsewhere", true},
        {"tmpfs", "/run", true},
        {"tmpfs", "/run/lock", true},
        {"tmpfs", "/tmp", false},
        {"ext4", "/", false},
        {"ext4", "/devices", false},
        {"ext4", "/system", false},
        {"ext4", "/running", false},
        {"vfat", "/run/media/u/X", false},
        {"xfs", "/proc2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPseudoFileSystem(c.type, c.mountPoint), c.pseudo)
            << c.type << " " << c.mountPoint;
}

TEST(Drives, BuiltOnceIntoTheCallersCacheAndKept) {
    std::vector<std::string> cache;
    const std::vector<std::string>& first = cachedDriveEntries(cache);
    EXPECT_EQ(&first, &cache);
    EXPECT_EQ(cache, driveEntries(mountedVolumes()));
    // Each entry leads to a folder of this machine.
    for (const std::string& e : cache)
        EXPECT_TRUE(std::filesystem::is_directory(movedFolder("/nowhere/", e))) << e;

    // Once built, the list is not looked at again, whatever is mounted meanwhile.
    std::vector<std::string> kept{"[-/mnt/gone-]"};
    EXPECT_EQ(cachedDriveEntries(kept), (Lines{"[-/mnt/gone-]"}));
    EXPECT_EQ(cachedDriveEntries(kept), (Lines{"[-/mnt/gone-]"}));
}

} // namespace
} // namespace quillo::select
