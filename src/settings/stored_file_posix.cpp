// The settings file through POSIX calls: stat(2), read(2), mkostemp(3) and rename(2).
#include "settings/ini_file.h"
#include "settings/stored_file.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillo {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t nanoseconds(const std::timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * kNanosecondsPerSecond + t.tv_nsec;
}

FileStamp stampOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size), nanoseconds(st.st_mtim),
            nanoseconds(st.st_ctim)};
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

StampLook stampAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return {stampOf(st), true};
    return {std::nullopt, errno == ENOENT};
}

// The kernel stamps a change with its coarse clock (or a finer one, never earlier), so a file
// whose times lie before that clock now cannot change again and keep them. File systems that
// keep whole seconds (nanoseconds 0; FAT keeps two) can give a later change the same times for
// a while longer.
bool settled(const FileStamp& stamp) {
    std::timespec clock{};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &clock) != 0) return false;
    std::int64_t now = nanoseconds(clock);
    if (stamp.modified % kNanosecondsPerSecond == 0 && stamp.changed % kNanosecondsPerSecond == 0)
        now -= 2 * kNanosecondsPerSecond;
    return stamp.modified < now && stamp.changed < now;
}

FileRead readStoredFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {errno == ENOENT ? std::optional<std::string>("") : std::nullopt, {}};
    FileRead result;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Stamped before reading: a change while the bytes are read shows at the next look.
        result.stamp = stampOf(st);
        std::string read;
        read.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {
                result.bytes = std::move(read);
                break;
            }
            if (n < 0) break;
            read.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return result;
}

std::optional<FileStamp> replaceStoredFile(const std::filesystem::path& target,
                                           const std::string& bytes) {
    std::string temp = (target.parent_path() / (target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    bool ok = true;
    if (::stat(target.c_str(), &st) == 0) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
        // Stamped after the rename, which changes the file's times as well.
        std::optional<FileStamp> stamp;
        if (::fstat(fd, &st) == 0) stamp = stampOf(st);
        ::close(fd);
        return stamp;
    }
    ::close(fd);
    ::unlink(temp.c_str());
    return std::nullopt;
}

std::string accountSettingsBase() {
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
        return account->pw_dir;
    return {};
}

std::string settingsFilePath() {
    return settingsFilePathFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

} // namespace quillo
