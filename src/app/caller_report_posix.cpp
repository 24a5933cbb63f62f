/*
 * Sends the answer through a descriptor inherited from the caller, or to standard error when there
 * is none. The constructor adopts the descriptor, note gathers lines, and tell sends them with the
 * reply and closes it. All of them go by m_fd, where -1 means no caller.
 */
#include "app/caller_report.h"

#include "app/terminal_output.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace quillo {

CallerReport::CallerReport() {
    const char* value = std::getenv(kAnswerFdVariable);
    if (!value) return;
    const std::string_view text(value);
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    ::unsetenv(kAnswerFdVariable);
    // The whole value must be a number, and 0 to 2 are the standard streams.
    if (error != std::errc() || end != text.data() + text.size() || fd < 3) return;
    // Fails when the number is no open descriptor.
    if (::fcntl(fd, F_GETFD) < 0) return;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    m_fd = fd;
}

CallerReport::~CallerReport() {
    if (m_fd >= 0) ::close(m_fd);
}

void CallerReport::note(const std::string& message) {
    if (m_fd < 0)
        writeStandardError(message + '\n');
    else
        m_notes += message + '\n';
}

void CallerReport::tell(const instance::Reply& reply) {
    if (m_fd < 0) {
        if (!reply.message.empty()) writeStandardError(reply.message + '\n');
        return;
    }
    std::string message = std::exchange(m_notes, {}) + reply.message;
    if (message.ends_with('\n')) message.pop_back();
    const std::string bytes = instance::encodeReply({reply.status, message});
    // A write may take only part of the bytes, or be interrupted by a signal.
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::write(m_fd, bytes.data() + sent, bytes.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(m_fd);
    // Keeps the destructor from closing it twice.
    m_fd = -1;
}

} // namespace quillo
