// The channel between the Quillos of one user.
#include "kit/instance_channel.h"

#include "base/file_lock.h"
#include "kit/file_names.h"
#include "kit/ui_texts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <chrono>

#ifndef Q_OS_WIN
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillo::kit {

namespace {

constexpr char kRequestMagic[] = "QLRQ";
constexpr qsizetype kMagicSize = 4;
constexpr qsizetype kRequestHeaderSize = kMagicSize + 2 + 4;
// A request that does not arrive whole within this time is dropped.
constexpr int kRequestArrivalMs = 2 * kAnswerTimeoutMs;
// How often waiting requests look again whether the program is still busy.
constexpr int kRetryMs = 50;
// Set on a connection once its request has been read.
constexpr const char* kRequestTaken = "quilloRequestTaken";

quint32 numberAt(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

/// The fields of a request's body; nothing when it is not exactly a count and that many fields.
std::optional<QStringList> fieldsOf(const QByteArray& body) {
    if (body.size() < 4) return std::nullopt;
    const quint32 count = numberAt(body, 0);
    qsizetype at = 4;
    QStringList fields;
    for (quint32 i = 0; i < count; ++i) {
        if (body.size() - at < 4) return std::nullopt;
        const quint32 size = numberAt(body, at);
        at += 4;
        if (size > static_cast<quint32>(body.size() - at)) return std::nullopt;
        fields.append(fileNameText(body.mid(at, size).toStdString()));
        at += size;
    }
    if (at != body.size()) return std::nullopt;
    return fields;
}

#ifndef Q_OS_WIN
QString userName() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::getuid());
}

/// Whether `folder` is a folder (not a link) of the user's that nobody else may enter; made so
/// when it is not there.
bool isPrivateFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}
#else
QString userName() {
    return qEnvironmentVariable("USERNAME", QStringLiteral("user"));
}
#endif

} // namespace

QByteArray encodeRequest(const InstanceRequest& request) {
    std::vector<std::string> fields{fileNameBytes(request.callerFolder)};
    for (const QString& arg : request.args)
        fields.push_back(fileNameBytes(arg));
    return QByteArray::fromStdString(encodeRequestFields(fields));
}

RequestParse parseRequest(const QByteArray& bytes) {
    const qsizetype magicPart = std::min(bytes.size(), kMagicSize);
    if (bytes.left(magicPart) != QByteArray(kRequestMagic, magicPart))
        return {std::nullopt, RequestFault::Malformed};
    if (bytes.size() < kMagicSize + 2) return {};
    if (qFromBigEndian<quint16>(bytes.constData() + kMagicSize) != kRequestVersion)
        return {std::nullopt, RequestFault::OtherVersion};
    if (bytes.size() < kRequestHeaderSize) return {};
    const quint32 length = numberAt(bytes, kMagicSize + 2);
    if (length > static_cast<quint32>(kMaxRequestBytes) - static_cast<quint32>(kRequestHeaderSize))
        return {std::nullopt, RequestFault::TooLarge};
    const qsizetype total = kRequestHeaderSize + static_cast<qsizetype>(length);
    if (bytes.size() < total) return {};
    if (bytes.size() > total) return {std::nullopt, RequestFault::Malformed};
    const auto fields = fieldsOf(bytes.mid(kRequestHeaderSize));
    if (!fields || fields->isEmpty()) return {std::nullopt, RequestFault::Malformed};
    return {InstanceRequest{fields->mid(1), fields->first()}, std::nullopt};
}

QString faultText(const Texts& texts, RequestFault fault) {
    switch (fault) {
    case RequestFault::Malformed:
        return uiText(texts, Text::RequestMalformed);
    case RequestFault::TooLarge:
        return uiText(texts, Text::RequestTooLarge).arg(qulonglong(kMaxRequestBytes / 1024));
    case RequestFault::OtherVersion:
        return uiText(texts, Text::RequestOtherVersion);
    }
    return uiText(texts, Text::RequestMalformed);
}

QByteArray encodeReply(const InstanceReply& reply) {
    return QByteArray::fromStdString(encodeReplyFields(reply.status, reply.message.toStdString()));
}

std::optional<InstanceReply> parseReply(const QByteArray& bytes) {
    const auto fields = decodeReplyFields(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!fields) return std::nullopt;
    return InstanceReply{fields->status, QString::fromStdString(fields->message)};
}

ChannelPlace channelPlace(const Texts& texts) {
    ChannelPlace place;
    const QString user = userName();
#ifdef Q_OS_WIN
    // A named pipe of the user's; Qt gives it to the user alone.
    place.socketPath = QStringLiteral("quillo-") + user;
    place.folder = QDir::tempPath();
    place.lockPath = QDir::tempPath() + QStringLiteral("/quillo-") + user + QStringLiteral(".lock");
#else
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    place.folder = QDir(runtime).filePath(QStringLiteral("quillo"));
    place.socketPath = place.folder + QStringLiteral("/quillo-") + user + QStringLiteral(".socket");
    place.lockPath = place.folder + QStringLiteral("/quillo-") + user + QStringLiteral(".lock");
    if (!isPrivateFolder(place.folder))
        place.error = uiText(texts, Text::ChannelFolderUnsafe).arg(place.folder);
#endif
    return place;
}

HandOver handOver(const QString& socketPath, const InstanceRequest& request, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    LocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs)) return {HandOverEnd::NoneRunning, {}};
    socket.write(encodeRequest(request));
    QByteArray received;
    for (;;) {
        if (const auto reply = parseReply(received)) return {HandOverEnd::Answered, *reply};
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left)) {
            // The reply may have come with the end of the connection.
            received += socket.readAll();
            if (const auto reply = parseReply(received)) return {HandOverEnd::Answered, *reply};
            return {HandOverEnd::NoAnswer, {}};
        }
        received += socket.readAll();
    }
}

struct InstanceServer::Waiting {
    QPointer<LocalSocket> socket;
    InstanceRequest request;
};

InstanceServer::InstanceServer(const Texts& texts, QObject* parent)
    : QObject(parent), m_texts(texts) {}

InstanceServer::~InstanceServer() = default;

InstanceServer::Claim InstanceServer::claim(const ChannelPlace& place, QString* error) {
    // Two Quillos starting at once: the second waits here and then finds the first listening.
    // The lock is the system's lock of an open file: taking it writes and syncs nothing.
    const FileLock lock(QFile::encodeName(place.lockPath).toStdString(),
                        std::chrono::milliseconds(kAnswerTimeoutMs));
    if (!lock.locked()) {
        if (error) *error = place.lockPath;
        return Claim::Failed;
    }
    {
        LocalSocket probe;
        probe.connectToServer(place.socketPath);
        if (probe.waitForConnected(kAnswerTimeoutMs)) {
            probe.abort();
            return Claim::OtherRuns;
        }
    }
    // Nobody listens: whatever is left there is a stale socket.
    LocalServer::removeServer(place.socketPath);
    auto server = std::make_unique<LocalServer>();
    server->setSocketOptions(LocalServer::UserAccessOption);
    if (!server->listen(place.socketPath)) {
        if (error) *error = server->errorString();
        return Claim::Failed;
    }
    m_server = std::move(server);
    connect(m_server.get(), &LocalServer::newConnection, this, &InstanceServer::accept);
    return Claim::Listening;
}

void InstanceServer::serve(Busy busy, Answer answer) {
    m_busy = std::move(busy);
    m_answer = std::move(answer);
    answerWaiting();
}

QString InstanceServer::socketPath() const {
    return m_server ? m_server->fullServerName() : QString();
}

void InstanceServer::accept() {
    while (LocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &LocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &LocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A caller that never completes its request is not waited for.
        QTimer::singleShot(kRequestArrivalMs, socket, [this, socket] {
            if (!socket->property(kRequestTaken).toBool()) socket->abort();
        });
        readFrom(socket);
    }
}

void InstanceServer::readFrom(LocalSocket* socket) {
    const qint64 available =
        std::min<qint64>(socket->bytesAvailable(), qint64(kMaxRequestBytes) + 1);
    const RequestParse parse = parseRequest(socket->peek(available));
    if (!parse.fault && !parse.request) return;
    // One request a connection: what comes after it is not read.
    disconnect(socket, &LocalSocket::readyRead, this, nullptr);
    socket->setProperty(kRequestTaken, true);
    socket->readAll();
    if (parse.fault) {
        socket->write(encodeReply({1, faultText(m_texts, *parse.fault)}));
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
        const InstanceReply reply = m_answer(waiting->request);
        m_answering = false;
        if (waiting->socket) {
            // Sent now, not once the event loop is back: the caller ends while the answer is
            // being painted.
            waiting->socket->write(encodeReply(reply));
            waiting->socket->flush();
            waiting->socket->disconnectFromServer();
        }
    }
}

} // namespace quillo::kit
