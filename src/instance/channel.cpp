// The running Quillo's side of the channel.
#include "instance/channel.h"

#include "base/file_lock.h"

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <chrono>

namespace quillo::instance {

namespace {

// A request that does not arrive whole within this time is dropped.
constexpr int kRequestArrivalMs = 2 * kAnswerTimeoutMs;
// How often waiting requests look again whether the program is still busy.
constexpr int kRetryMs = 50;
// Set on a connection once its request has been read.
constexpr const char* kRequestTaken = "quilloRequestTaken";

QByteArray bytesOf(const std::string& text) {
    return QByteArray::fromStdString(text);
}

} // namespace

struct InstanceServer::Waiting {
    QPointer<LocalSocket> socket;
    Request request;
};

InstanceServer::InstanceServer(const Texts& texts, QObject* parent)
    : QObject(parent), m_texts(texts) {}

InstanceServer::~InstanceServer() = default;

Result<InstanceServer::Claim> InstanceServer::claim(const ChannelPlace& place) {
    // Two Quillos starting at once: the second waits here and then finds the first listening.
    // The lock is the system's lock of an open file: taking it writes and syncs nothing.
    const FileLock lock(place.lockPath, std::chrono::milliseconds(kAnswerTimeoutMs));
    if (!lock.locked()) return Failure{Text::ChannelLockFailed, {place.lockPath}};
    const QString socketPath = QFile::decodeName(QByteArray::fromStdString(place.socketPath));
    {
        LocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(kAnswerTimeoutMs)) {
            probe.abort();
            return Claim::OtherRuns;
        }
    }
    // Nobody listens: whatever is left there is a stale socket.
    LocalServer::removeServer(socketPath);
    auto server = std::make_unique<LocalServer>();
    server->setSocketOptions(LocalServer::UserAccessOption);
    if (!server->listen(socketPath))
        return Failure{Text::ChannelListenFailed,
                       {place.socketPath, server->errorString().toStdString()}};
    m_server = std::move(server);
    connect(m_server.get(), &LocalServer::newConnection, this, &InstanceServer::accept);
    return Claim::Listening;
}

void InstanceServer::serve(Busy busy, Answer answer) {
    m_busy = std::move(busy);
    m_answer = std::move(answer);
    answerWaiting();
}

void InstanceServer::close() {
    m_waiting.clear();
    // The connections are the server's children: they close with it.
    m_server.reset();
}

QString InstanceServer::socketPath() const {
    return m_server ? m_server->fullServerName() : QString();
}

void InstanceServer::accept() {
    while (LocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &LocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &LocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A caller that never completes its request is not waited for.
        QTimer::singleShot(kRequestArrivalMs, socket, [socket] {
            if (!socket->property(kRequestTaken).toBool()) socket->abort();
        });
        readFrom(socket);
    }
}

void InstanceServer::readFrom(LocalSocket* socket) {
    const qint64 available =
        std::min<qint64>(socket->bytesAvailable(), qint64(kMaxRequestBytes) + 1);
    const QByteArray received = socket->peek(available);
    const RequestParse parse = parseRequest(
        std::string_view(received.constData(), static_cast<std::size_t>(received.size())));
    if (!parse.fault && !parse.request) return;
    // One request a connection: what comes after it is not read.
    disconnect(socket, &LocalSocket::readyRead, this, nullptr);
    socket->setProperty(kRequestTaken, true);
    socket->readAll();
    if (parse.fault) {
        socket->write(bytesOf(encodeReply({1, faultText(m_texts, *parse.fault)})));
        socket->disconnectFromServer();
        return;
    }
    m_waiting.push_back(std::make_unique<Waiting>(Waiting{socket, *parse.request}));
    answerWaiting();
}

void InstanceServer::answerWaiting() {
    while (!m_waiting.empty()) {
        if (!m_answer || m_answering || (m_busy && m_busy())) {
            if (!m_retryPlanned) {
                m_retryPlanned = true;
                QTimer::singleShot(kRetryMs, this, [this] {
                    m_retryPlanned = false;
                    answerWaiting();
                });
            }
            return;
        }
        const std::unique_ptr<Waiting> waiting = std::move(m_waiting.front());
        m_waiting.pop_front();
        // A caller that has given up is not answered: it has already said so.
        if (!waiting->socket || waiting->socket->state() != LocalSocket::ConnectedState) continue;
        m_answering = true;
        const Reply reply = m_answer(waiting->request);
        m_answering = false;
        if (waiting->socket) {
            // Sent now, not once the event loop is back: the caller ends while the answer is
            // being painted.
            waiting->socket->write(bytesOf(encodeReply(reply)));
            waiting->socket->flush();
            waiting->socket->disconnectFromServer();
        }
    }
}

} // namespace quillo::instance
