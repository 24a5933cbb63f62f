#include "instance/hand_over.h"

#include <QElapsedTimer>
#include <QLocalSocket>

namespace quillo::instance {

namespace {

std::optional<Reply> replyIn(const QByteArray& bytes) {
    return parseReply(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

HandOver handOver(const std::string& socketPath, const Request& request, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath));
    if (!socket.waitForConnected(timeoutMs)) return {};
    socket.write(QByteArray::fromStdString(encodeRequest(request)));
    QByteArray received;
    for (;;) {
        if (auto reply = replyIn(received)) return {HandOverEnd::Answered, std::move(*reply)};
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left)) {
            // The reply may have come with the end of the connection.
            received += socket.readAll();
            if (auto reply = replyIn(received)) return {HandOverEnd::Answered, std::move(*reply)};
            // Closed without a reply: that Quillo is ending, as if none ran.
            if (socket.state() != QLocalSocket::ConnectedState) return {};
            return {HandOverEnd::NoAnswer, {}};
        }
        received += socket.readAll();
    }
}

} // namespace quillo::instance
