/*
 * Unix domain sockets on raw descriptors, with bytes held in two buffers: m_received for what has
 * arrived and m_queued for what is still to go. A socket accepted by LocalServer passes through
 * adopt(), and its notifiers then fill and drain these buffers from the event loop. A socket that
 * connects has no notifiers, so its wait functions do that work. Both kinds send through
 * sendQueued() and end in closeQuietly(), and m_fd >= 0 is what marks a socket as connected.
 */
#include "instance/local_socket.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace quillo::instance {

namespace {

// How long a caller waits before trying again to reach a server whose queue is full.
constexpr int kConnectRetryMs = 5;
// At most this much is read at one turn of the event loop, so that a busy peer cannot hold it.
constexpr qsizetype kReadPerTurn = 64 * 1024;

/// The address of `path`; false when the path is too long for one.
bool addressOf(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because a byte must stay for the closing zero.
    // The address was zeroed above, so the copy need not add it.
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// Non-blocking, so that connect(), accept and recv() return at once and the waiting is done by
// poll() or the notifiers. Close-on-exec keeps the descriptor out of programs started later.
int streamSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

/// Waits up to `msecs` for `events` on `fd`; false on timeout or error.
bool waitFor(int fd, short events, int msecs) {
    pollfd wait{fd, events, 0};
    for (;;) {
        const int n = ::poll(&wait, 1, msecs);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

} // namespace

LocalSocket::LocalSocket(QObject* parent) : QObject(parent) {}

LocalSocket::~LocalSocket() {
    closeQuietly();
}

void LocalSocket::connectToServer(const QString& path) {
    closeQuietly();
    m_path = path;
    m_connectingFd = streamSocket();
    // One attempt without waiting. If the server's queue is full, m_connectingFd stays open for a
    // later waitForConnected() to go on with.
    waitForConnected(0);
}

bool LocalSocket::waitForConnected(int msecs) {
    if (m_fd >= 0) return true;
    if (m_connectingFd < 0) return false;
    sockaddr_un address;
    if (!addressOf(m_path, address)) {
        closeQuietly();
        return false;
    }
    const QDeadlineTimer deadline(msecs);
    for (;;) {
        if (::connect(m_connectingFd, reinterpret_cast<const sockaddr*>(&address),
                      sizeof address) == 0) {
            // Moving the descriptor is what makes state() report a connection, and it leaves one
            // owner to close it.
            m_fd = std::exchange(m_connectingFd, -1);
            return true;
        }
        if (errno == EINTR) continue;
        // A full queue of connections: the server may take this one later. Anything else
        // (nobody listens, no such socket) is final.
        if (errno != EAGAIN) {
            closeQuietly();
            return false;
        }
        // Tested after the attempt, so even a wait of 0 tries once. The pending descriptor is kept
        // on timeout, unlike after a final error.
        if (deadline.hasExpired()) return false;
        const qint64 left = deadline.isForever() ? kConnectRetryMs : deadline.remainingTime();
        ::poll(nullptr, 0, static_cast<int>(std::min<qint64>(kConnectRetryMs, left)));
    }
}

QByteArray LocalSocket::readAll() {
    return std::exchange(m_received, QByteArray());
}

qint64 LocalSocket::write(const QByteArray& data) {
    if (m_fd < 0) return -1;
    m_queued += data;
    if (!sendQueued()) closeAndTell();
    return data.size();
}

bool LocalSocket::flush() {
    if (m_fd < 0 || m_queued.isEmpty()) return false;
    const qsizetype queued = m_queued.size();
    if (!sendQueued()) {
        closeAndTell();
        return false;
    }
    return m_queued.size() < queued;
}

bool LocalSocket::waitForReadyRead(int msecs) {
    const QDeadlineTimer deadline(msecs);
    // Without a write notifier nothing else sends the rest of the queue, and a peer still missing
    // part of a request would not reply. Sending and receiving share the one deadline.
    while (m_fd >= 0 && !m_queued.isEmpty()) {
        if (!sendQueued()) {
            closeAndTell();
            return false;
        }
        if (!m_queued.isEmpty() &&
            !waitFor(m_fd, POLLOUT, static_cast<int>(deadline.remainingTime())))
            return false;
    }
    if (m_fd < 0 || !waitFor(m_fd, POLLIN, static_cast<int>(deadline.remainingTime())))
        return false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            m_received.append(buffer, n);
            // One chunk is enough to return; a caller that needs more calls again.
            return true;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        // The peer closed the connection, or it failed.
        closeAndTell();
        return false;
    }
}

void LocalSocket::disconnectFromServer() {
    if (m_fd < 0) return;
    const bool sent = sendQueued();
    // With a write notifier the close is put off until it has emptied the queue. An empty queue or
    // a failed connection closes right away.
    if (sent && !m_queued.isEmpty() && m_writable) {
        m_closeWhenSent = true;
        return;
    }
    closeAndTell();
}

void LocalSocket::abort() {
    m_queued.clear();
    closeAndTell();
}

void LocalSocket::adopt(int fd) {
    m_fd = fd;
    m_readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &LocalSocket::readArrived);
    m_writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    // A socket can nearly always take bytes, so this notifier would fire without pause if left on.
    // sendQueued() switches it on when something remains.
    m_writable->setEnabled(false);
    connect(m_writable.get(), &QSocketNotifier::activated, this, [this] {
        if (!sendQueued()) {
            closeAndTell();
        } else if (m_queued.isEmpty()) {
            m_writable->setEnabled(false);
            if (m_closeWhenSent) closeAndTell();
        }
    });
}

void LocalSocket::readArrived() {
    bool ended = false;
    qsizetype read = 0;
    char buffer[4096];
    // m_fd is tested because this can run on a socket already closed. Stopping at the limit loses
    // nothing: the notifier fires again while bytes remain.
    while (m_fd >= 0 && read < kReadPerTurn) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            m_received.append(buffer, n);
            read += n;
            continue;
        }
        // 0: the peer closed the connection; an error other than "nothing more" ends it too.
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // Told before the end, so that a receiver gets the last bytes ahead of disconnected(). If its
    // slot closes the socket, closeAndTell() below finds no connection and stays silent.
    if (read > 0) emit readyRead();
    if (ended) closeAndTell();
}

bool LocalSocket::sendQueued() {
    qsizetype sent = 0;
    while (sent < m_queued.size()) {
        const ssize_t n =
            ::send(m_fd, m_queued.constData() + sent,
                   static_cast<std::size_t>(m_queued.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) return false;
        sent += n;
    }
    // What the socket did not take moves to the front and goes first next time, which keeps the
    // bytes in order.
    m_queued.remove(0, sent);
    if (!m_queued.isEmpty() && m_writable) m_writable->setEnabled(true);
    return true;
}

void LocalSocket::closeAndTell() {
    // Noted before closing, which resets m_fd. Later calls then see no connection, so
    // disconnected() is told once for each one.
    const bool wasConnected = m_fd >= 0;
    closeQuietly();
    if (wasConnected) emit disconnected();
}

// m_received is left alone, so bytes that came before the end can still be read.
void LocalSocket::closeQuietly() {
    // The notifiers may be the ones calling: they are switched off, not deleted, here.
    if (m_readable) m_readable->setEnabled(false);
    if (m_writable) m_writable->setEnabled(false);
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    if (m_connectingFd >= 0) ::close(std::exchange(m_connectingFd, -1));
    m_queued.clear();
    m_closeWhenSent = false;
}

LocalServer::LocalServer(QObject* parent) : QObject(parent) {}

LocalServer::~LocalServer() {
    // A server that never came to listen has no file of its own, and must not remove one that
    // another server made.
    if (m_fd < 0) return;
    if (m_incoming) m_incoming->setEnabled(false);
    ::close(m_fd);
    ::unlink(QFile::encodeName(m_path).constData());
}

bool LocalServer::listen(const QString& path) {
    if (m_fd >= 0) {
        m_error = QStringLiteral("already listening on %1").arg(m_path);
        return false;
    }
    sockaddr_un address;
    if (!addressOf(path, address)) {
        m_error = QStringLiteral("%1: the name is too long for a local socket").arg(path);
        return false;
    }
    const int fd = streamSocket();
    // The message is made before close(), which may overwrite errno.
    const auto fail = [this, fd, &path] {
        m_error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    };
    if (fd < 0) return fail();
    // A failed bind() removes no file: the path may belong to somebody else. The failures after it
    // do, since by then the file is this server's.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return fail();
    // Nobody can connect before listen(): the file is the owner's alone from the start.
    if (m_options == UserAccessOption && ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0) {
        // Kept across unlink(), which may set errno itself and so change the reason reported.
        const int error = errno;
        ::unlink(address.sun_path);
        errno = error;
        return fail();
    }
    if (::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::unlink(address.sun_path);
        errno = error;
        return fail();
    }
    m_fd = fd;
    m_path = path;
    m_error.clear();
    m_incoming = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_incoming.get(), &QSocketNotifier::activated, this, &LocalServer::acceptWaiting);
    return true;
}

LocalSocket* LocalServer::nextPendingConnection() {
    if (m_pending.empty()) return nullptr;
    LocalSocket* socket = m_pending.front();
    m_pending.pop_front();
    return socket;
}

bool LocalServer::removeServer(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // A file that was not there counts as removed.
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

void LocalServer::acceptWaiting() {
    bool accepted = false;
    for (;;) {
        // Takes connections until none is left. One that its caller gave up while queued is
        // skipped, so it does not hold back those behind it.
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            break;
        }
        auto* socket = new LocalSocket(this);
        socket->adopt(fd);
        m_pending.push_back(socket);
        accepted = true;
    }
    // Told once for the whole batch, so the receiver must call nextPendingConnection() until it
    // gives null.
    if (accepted) emit newConnection();
}

} // namespace quillo::instance
