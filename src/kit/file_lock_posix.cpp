/*
 * Opens the file once and polls a non-blocking flock until it is granted, fails or the deadline
 * passes; the descriptor is kept between calls, and closing it releases the lock.
 */
#include "kit/file_lock.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

namespace quillo::kit {

namespace {

// How long a process that waits for the lock sleeps before trying again.
constexpr long kRetryNs = 2'000'000;

} // namespace

FileLock::FileLock(QString path) : m_path(std::move(path)) {}

FileLock::~FileLock() {
    if (m_fd >= 0) ::close(m_fd);
}

bool FileLock::tryLock(int timeoutMs) {
    if (m_fd < 0)
        m_fd = ::open(QFile::encodeName(m_path).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) return false;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Tried before the deadline is looked at, so a timeout of 0 still makes one attempt.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (deadline.hasExpired()) return false;
        const timespec pause{0, kRetryNs};
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace quillo::kit
