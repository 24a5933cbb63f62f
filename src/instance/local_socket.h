// A local stream socket and a server that listens on one, named by a path. On Windows these are
// Qt's QLocalSocket and QLocalServer (named pipes). Elsewhere they are Unix domain sockets of
// their own, with the part of Qt's interface the instance channel uses: they spare the viewer
// loading Qt Network, and the libraries that come with it, at every start.
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QLocalServer>
#include <QLocalSocket>

namespace quillo::instance {

using LocalSocket = QLocalSocket;
using LocalServer = QLocalServer;

} // namespace quillo::instance

#else

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class QSocketNotifier;

namespace quillo::instance {

/// One end of a connection on a Unix domain socket. A socket a server accepted is driven by
/// the event loop: it tells readyRead() and disconnected(). A socket connected with
/// connectToServer() is driven by the wait functions alone, and may live in a thread without an
/// event loop.
class LocalSocket final : public QObject {
    Q_OBJECT
public:
    enum LocalSocketState { UnconnectedState, ConnectedState };

    explicit LocalSocket(QObject* parent = nullptr);
    ~LocalSocket() override;
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    /// Connects to the server listening on `path`; when its queue of connections is full,
    /// waitForConnected() tries again.
    void connectToServer(const QString& path);
    /// Whether the connection is made, trying for up to `msecs` while the server's queue is full.
    bool waitForConnected(int msecs);
    LocalSocketState state() const { return m_fd >= 0 ? ConnectedState : UnconnectedState; }

    /// How many bytes have been received and not yet read.
    qint64 bytesAvailable() const { return m_received.size(); }
    /// Up to `maxSize` of the bytes received, left to be read.
    QByteArray peek(qint64 maxSize) const { return m_received.left(maxSize); }
    /// The bytes received, which are then read.
    QByteArray readAll();

    /// Queues `data` and sends what the socket takes now; the rest is sent from the event loop
    /// (or by waitForReadyRead()). -1 when not connected.
    qint64 write(const QByteArray& data);
    /// Sends what is queued as far as the socket takes it now, without waiting; true when some
    /// of it was sent.
    bool flush();
    /// Sends what is queued, then waits up to `msecs` for bytes to arrive. False when none came
    /// in time or the connection ended (what came before stays to be read).
    bool waitForReadyRead(int msecs);

    /// Closes once what is queued has been sent, and tells disconnected().
    void disconnectFromServer();
    /// Closes at once, dropping what is queued, and tells disconnected() when it was connected.
    void abort();

signals:
    void readyRead();
    void disconnected();

private:
    friend class LocalServer;
    /// Takes `fd`, a connection a server accepted, and watches it from the event loop.
    void adopt(int fd);
    void readArrived();
    /// Sends what is queued as far as the socket takes it now; false when the connection failed.
    bool sendQueued();
    void closeAndTell();
    void closeQuietly();

    int m_fd = -1;
    int m_connectingFd = -1;
    QString m_path;
    bool m_closeWhenSent = false;
    QByteArray m_received;
    QByteArray m_queued;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
};

/// A server listening on a Unix domain socket, driven by the event loop. The socket's file is
/// removed when the server ends.
class LocalServer final : public QObject {
    Q_OBJECT
public:
    enum SocketOption { NoOptions = 0, UserAccessOption = 1 };

    explicit LocalServer(QObject* parent = nullptr);
    ~LocalServer() override;
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    /// UserAccessOption: the socket's file can be opened by its owner alone.
    void setSocketOptions(SocketOption options) { m_options = options; }
    /// Listens on `path`, which must not exist yet; false with errorString() when it cannot.
    bool listen(const QString& path);
    /// The next connection accepted and not yet taken, owned by the server; null when none.
    LocalSocket* nextPendingConnection();
    /// The path listened on.
    QString fullServerName() const { return m_path; }
    QString errorString() const { return m_error; }

    /// Removes the file at `path`, where a server that ended without closing left its socket;
    /// false when it could not be removed.
    static bool removeServer(const QString& path);

signals:
    void newConnection();

private:
    void acceptWaiting();

    int m_fd = -1;
    SocketOption m_options = NoOptions;
    QString m_path;
    QString m_error;
    std::unique_ptr<QSocketNotifier> m_incoming;
    std::deque<LocalSocket*> m_pending;
};

} // namespace quillo::instance

#endif
