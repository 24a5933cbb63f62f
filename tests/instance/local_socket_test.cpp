// The kit's own local socket: a round trip with a server, a reply larger than the socket takes
// at once sent in full before the server closes, refusals, and the socket's file.
#include "instance/local_socket.h"

#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <sys/stat.h>

using namespace quillo::instance;

namespace {

/// Connects to `path`, sends `request` and reads until the server closes, in another thread so
/// that the server's event loop runs here; "no connection" when none is made.
std::future<QByteArray> exchange(const QString& path, const QByteArray& request) {
    return std::async(std::launch::async, [path, request] {
        LocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(2000)) return QByteArray("no connection");
        socket.write(request);
        QByteArray reply;
        while (socket.waitForReadyRead(5000))
            reply += socket.readAll();
        return reply + socket.readAll();
    });
}

template <typename T> T waitFor(std::future<T>& future) {
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.get();
}

} // namespace

class LocalSocketTest : public QObject {
    Q_OBJECT

private slots:
    void theServerAnswersInFullBeforeItCloses_data() {
        QTest::addColumn<int>("replyBytes");
        QTest::newRow("a few bytes") << 5;
        // Far more than a socket's buffer: the rest is sent from the event loop.
        QTest::newRow("four megabytes") << 4 * 1024 * 1024;
    }
    void theServerAnswersInFullBeforeItCloses() {
        QFETCH(int, replyBytes);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("test.socket"));
        QByteArray reply(replyBytes, '\0');
        for (int i = 0; i < replyBytes; ++i)
            reply[i] = char('a' + i % 26);
        QByteArray received;
        int disconnects = 0;
        {
            LocalServer server;
            server.setSocketOptions(LocalServer::UserAccessOption);
            QVERIFY2(server.listen(path), qPrintable(server.errorString()));
            QCOMPARE(server.fullServerName(), path);
            struct stat info {};
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
            QVERIFY(S_ISSOCK(info.st_mode));
            QCOMPARE(info.st_mode & 077, mode_t(0));
            QObject::connect(&server, &LocalServer::newConnection, [&] {
                while (LocalSocket* socket = server.nextPendingConnection()) {
                    QObject::connect(socket, &LocalSocket::disconnected, [&] { ++disconnects; });
                    QObject::connect(socket, &LocalSocket::readyRead, [&, socket] {
                        received += socket->readAll();
                        if (received != "hello") return;
                        socket->write(reply);
                        socket->flush();
                        socket->disconnectFromServer();
                    });
                }
            });
            auto answer = exchange(path, "hello");
            const QByteArray got = waitFor(answer);
            QCOMPARE(got.size(), reply.size());
            QVERIFY(got == reply);
            QCOMPARE(received, QByteArray("hello"));
            QCOMPARE(disconnects, 1);
            QVERIFY(!server.nextPendingConnection());
        }
        // The server's file goes with it; nobody is there to connect to.
        QVERIFY(!QFile::exists(path));
        LocalSocket late;
        late.connectToServer(path);
        QVERIFY(!late.waitForConnected(100));
        QCOMPARE(late.state(), LocalSocket::UnconnectedState);
        QCOMPARE(late.write("x"), qint64(-1));
    }

    void aPathInUseOrTooLongIsRefused() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("test.socket"));
        LocalServer first;
        QVERIFY(first.listen(path));
        LocalServer second;
        QVERIFY(!second.listen(path));
        QVERIFY(second.errorString().contains(path));
        LocalServer tooLong;
        QVERIFY(!tooLong.listen(folder.filePath(QString(200, u'x'))));
        QVERIFY(!tooLong.errorString().isEmpty());
        // A socket left by a server that ended without closing is removed.
        QVERIFY(LocalServer::removeServer(path));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(LocalSocketTest)
#include "local_socket_test.moc"
