// The lock taken with flock(2) on a lock file, checked to be the one at the path.
#include "base/file_lock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quillo {

namespace {

using Clock = std::chrono::steady_clock;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the exclusive lock of `fd`, waiting until `deadline` at most; false when it was not had.
bool lockBy(int fd, Clock::time_point deadline) {
    if (deadline == Clock::time_point::max()) {
        int status;
        while ((status = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        return status == 0;
    }
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

FileLock::FileLock(std::string path) : FileLock(std::move(path), Clock::time_point::max()) {}

FileLock::FileLock(std::string path, std::chrono::milliseconds wait)
    : FileLock(std::move(path), Clock::now() + wait) {}

FileLock::FileLock(std::string path, Clock::time_point deadline) : m_path(std::move(path)) {
    for (;;) {
        const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return;
        if (!lockBy(fd, deadline)) {
            ::close(fd);
            return;
        }
        // The holder before us removes the lock file before it lets go: a lock on a file
        // that is no longer the one at the path guards nothing, so take the one there now.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(m_path.c_str(), &named) == 0 &&
            sameFile(held, named)) {
            m_fd = fd;
            m_held = true;
            return;
        }
        ::close(fd);
    }
}

FileLock::~FileLock() {
    if (!m_held) return;
    // Removed while still held, so that no one can lock this file after us and believe it
    // excludes the next one who creates the path afresh.
    ::unlink(m_path.c_str());
    ::close(m_fd);
}

} // namespace quillo
