#include "instance/hand_over.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillo::instance {

namespace {

/// The microseconds of a steady clock: fine enough that a wait of N milliseconds never ends
/// before N milliseconds have passed, as whole milliseconds cut down would let it.
long long nowUs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

/// Closes its descriptor when it goes.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

HandOver handOver(const std::string& socketPath, const Request& request, int timeoutMs) {
    sockaddr_un address{};
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) return {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const Descriptor socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0) return {};
    const long long deadline = nowUs() + timeoutMs * 1000LL;
    for (;;) {
        if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        if (errno == EINTR) continue;
        // A full queue of connections: the server may take this one a little later. Anything
        // else (nobody listens, no such socket) means none runs.
        if (errno != EAGAIN || nowUs() >= deadline) return {};
        ::poll(nullptr, 0, 5);
    }
    const std::string bytes = encodeRequest(request);
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(socket.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string received;
    for (;;) {
        if (auto reply = parseReply(received)) return {HandOverEnd::Answered, std::move(*reply)};
        const long long left = deadline - nowUs();
        pollfd wait{socket.fd, POLLIN, 0};
        if (left <= 0) break;
        // Rounded up: poll() waits whole milliseconds.
        const int ready = ::poll(&wait, 1, static_cast<int>((left + 999) / 1000));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[4096];
        const ssize_t n = ::recv(socket.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // Closed without a reply: that Quillo is ending, as if none ran.
        if (n == 0) return {HandOverEnd::NoneRunning, {}};
        if (n < 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return {HandOverEnd::NoAnswer, {}};
}

} // namespace quillo::instance
