// The channel between the Quillos of one user: its place and permissions, the request's layout
// and its refusals, stale sockets, busy servers and the caller's timeout.
#include "instance/channel.h"
#include "kit/file_names.h"

#include <QByteArray>
#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quillo;
using namespace quillo::instance;

namespace {

// The length travels with the string, so NULs and bytes that are not UTF-8 pass unchanged.
QByteArray bytesOf(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// The view borrows the bytes: the array must outlive it and stay unchanged while the view is in
// use.
std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Paths are bytes on the channel and QString in Qt's file classes; decodeName is the conversion Qt
// itself uses for file names.
QString pathOf(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

/// How `server`'s claim of `place` ended: "listening", "other runs", or the failure's English
/// text.
std::string claimEnd(InstanceServer& server, const ChannelPlace& place) {
    const Result<InstanceServer::Claim> claim = server.claim(place);
    if (!claim) return failureText(kTextsInEnglish, claim.failure());
    return *claim == InstanceServer::Claim::Listening ? "listening" : "other runs";
}

/// `bytes` with the 16-bit version at its place replaced by `version`.
QByteArray withVersion(QByteArray bytes, quint16 version) {
    // The version is the big-endian pair of bytes at 4 and 5, right after the four bytes of magic.
    const quint16 big = qToBigEndian(version);
    bytes.replace(4, 2, reinterpret_cast<const char*>(&big), 2);
    return bytes;
}

/// A request's header claiming a body of `length` bytes.
QByteArray headerOfLength(quint32 length) {
    // Starts from a real encoded request so that the magic and the version are right, overwrites
    // the length at bytes 6 to 9 and cuts everything after the header: 4 + 2 + 4 = 10 bytes. A
    // test adds whatever body it wants.
    QByteArray bytes = bytesOf(encodeRequest({}));
    const quint32 big = qToBigEndian(length);
    bytes.replace(6, 4, reinterpret_cast<const char*>(&big), 4);
    return bytes.left(10);
}

/// Sends `bytes` as they are on `socketPath` (in another thread, so that the server's event
/// loop runs here) and gives the raw reply.
std::future<QByteArray> sendRaw(const std::string& socketPath, const QByteArray& bytes) {
    // The path and the bytes are captured by value, since the thread may still use them after this
    // function has returned. Reading goes on until the server closes the connection or stays
    // silent for 3 seconds. A failed connection gives a text that is no reply, so parseReply has
    // to refuse it.
    return std::async(std::launch::async, [socketPath, bytes] {
        QLocalSocket socket;
        socket.connectToServer(pathOf(socketPath));
        if (!socket.waitForConnected(2000)) return QByteArray("no connection");
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        QByteArray reply;
        while (socket.waitForReadyRead(3000))
            reply += socket.readAll();
        return reply + socket.readAll();
    });
}

// Everything is copied into the thread, which may outlive the caller's arguments. handOver blocks
// its thread, so calling it here would stop the event loop that a server in this process needs.
std::future<HandOver> handOverAsync(const std::string& socketPath, Request request, int timeoutMs) {
    return std::async(std::launch::async, [=] { return handOver(socketPath, request, timeoutMs); });
}

// Polls without blocking and runs the event loop in between, because the server answers on this
// very thread. A plain get() would keep the server from answering until the caller's timeout ran
// out. There is no limit here: the wait ends because the client threads have timeouts of their
// own.
template <typename T> T waitFor(std::future<T>& future) {
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.get();
}

// lstat looks at a link itself and not at what it points to. A missing file gives 0, which is
// neither a folder nor a socket for the S_IS macros.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode;
}

uid_t ownerOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_uid;
}

} // namespace

class InstanceChannelTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so each starts with an
    // empty runtime folder and no socket from the one before.
    void init() {
        m_runtime = std::make_unique<QTemporaryDir>();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    }
    void cleanup() { m_runtime.reset(); }

    void requestComesBackAsSent() {
        // The caller's folder ends in a byte that is not valid UTF-8, so a text conversion on the
        // way would show.
        const Request sent{{"guide.ng", "DBEDIT", "T", "résumé"}, "/home/me/\xff"};
        const std::string bytes = encodeRequest(sent);
        const RequestParse parse = parseRequest(bytes);
        QVERIFY(!parse.fault);
        QVERIFY(parse.request);
        QCOMPARE(parse.request->args, sent.args);
        QCOMPARE(parse.request->callerFolder, sent.callerFolder);
        // Each prefix is only incomplete: more is awaited, nothing refused.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const RequestParse part = parseRequest(std::string_view(bytes).substr(0, size));
            QVERIFY2(!part.request && !part.fault, qPrintable(QString::number(size)));
        }
        // The reply has its own encoding: each status must come back with its message, accents
        // included.
        for (const int status : {0, 1, 2}) {
            const auto reply = parseReply(encodeReply({status, "pas trouvé"}));
            QVERIFY(reply);
            QCOMPARE(reply->status, status);
            QCOMPARE(reply->message, std::string("pas trouvé"));
        }
    }

    void fileNamesCrossTheChannelByteForByte_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("byte order mark inside") << QByteArray("bom-\xef\xbb\xbfguide.ng");
        QTest::newRow("byte order mark between lone bytes")
            << QByteArray("\xed\xef\xbb\xbf\x9a\x9a");
        QTest::newRow("lone bytes") << QByteArray("caf\xe9-\xff.ng");
    }
    void fileNamesCrossTheChannelByteForByte() {
        QFETCH(QByteArray, name);
        const std::string raw = name.toStdString();
        const Request sent{{raw}, "/home/" + raw};
        const std::string bytes = encodeRequest(sent);
        // Comparing only what comes back would miss a conversion that the parser undoes; finding
        // the raw name in the encoded bytes shows that there is none.
        QVERIFY(bytes.find(raw) != std::string::npos);
        const RequestParse parse = parseRequest(bytes);
        QVERIFY(parse.request);
        QCOMPARE(parse.request->args.size(), std::size_t(1));
        QCOMPARE(parse.request->args[0], raw);
        QCOMPARE(parse.request->callerFolder, "/home/" + raw);
        // As the running Quillo shows the name and gives it back to the file system.
        QCOMPARE(quillo::kit::fileNameBytes(quillo::kit::fileNameText(parse.request->args[0])),
                 raw);
    }

    // Each row is parsed directly and also sent to a server, and must end in the same fault both
    // ways.
    void badRequestsAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fault");
        const QByteArray good = bytesOf(encodeRequest({{"a.ng"}, "/"}));
        const auto malformed = int(RequestFault::Malformed);
        QTest::newRow("another magic") << QByteArray("GET / HTTP/1.0\r\n") << malformed;
        // Three bytes are fewer than a header, but the third is already wrong: this is refused at
        // once, while a correct beginning of the same length is awaited further.
        QTest::newRow("one wrong byte") << QByteArray("QLX") << malformed;
        QTest::newRow("bytes after it") << good + "x" << malformed;
        QByteArray overrun = good;
        // The header takes bytes 0 to 9 and the field count 10 to 13, so the first field's
        // big-endian length is at 14 to 17. Its lowest byte set to 0x7f claims 127 bytes, far more
        // than follow.
        overrun[17] = char(0x7f); // the caller folder's length, past the end
        QTest::newRow("field past the end") << overrun << malformed;
        // The length is honest and the body complete, but its count is 0, and a request has at
        // least the caller's folder.
        QTest::newRow("no field") << headerOfLength(4) + QByteArray(4, '\0') << malformed;
        // The body is four bytes long, all taken by a count of 3, so none of the promised fields
        // can follow.
        QTest::newRow("count too high")
            << headerOfLength(4) + QByteArray("\0\0\0\3", 4) << malformed;
        QTest::newRow("older version") << withVersion(good, 0) << int(RequestFault::OtherVersion);
        QTest::newRow("newer version")
            << withVersion(good, kRequestVersion + 1) << int(RequestFault::OtherVersion);
        // No body is sent after these headers: the claimed length alone must be enough for a
        // refusal, before anything is awaited or stored.
        QTest::newRow("too large")
            << headerOfLength(quint32(kMaxRequestBytes)) << int(RequestFault::TooLarge);
        // The limit covers the whole request: 10 bytes of header and a body of the limit less 9
        // make one byte too many.
        QTest::newRow("just too large")
            << headerOfLength(quint32(kMaxRequestBytes - 9)) << int(RequestFault::TooLarge);
    }
    void badRequestsAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        const RequestParse parse = parseRequest(viewOf(bytes));
        QVERIFY(!parse.request);
        QVERIFY(parse.fault);
        QCOMPARE(int(*parse.fault), fault);

        // Sent to a server: refused with the reason, and nothing is answered.
        const ChannelPlace place = channelPlace(kTextsInEnglish);
        InstanceServer server(kTextsInEnglish);
        QCOMPARE(claimEnd(server, place), std::string("listening"));
        int answered = 0;
        // The first function tells whether the server is busy, the second answers a request. Here
        // it is never busy, so a request that got through would be counted.
        server.serve([] { return false; },
                     [&](const Request&) {
                         ++answered;
                         return Reply{};
                     });
        // Sent raw because handOver takes a Request and encodes it itself, which could not produce
        // these bytes.
        auto raw = sendRaw(place.socketPath, bytes);
        const QByteArray rawReply = waitFor(raw);
        const auto reply = parseReply(viewOf(rawReply));
        QVERIFY(reply);
        QCOMPARE(reply->status, 1);
        QCOMPARE(reply->message, faultText(kTextsInEnglish, RequestFault(fault)));
        QVERIFY(!reply->message.empty());
        QCOMPARE(answered, 0);
    }

    // The folder and the socket are both checked, since either one left open would let other users
    // reach the channel.
    void theChannelIsTheUsersAlone() {
        const ChannelPlace place = channelPlace(kTextsInEnglish);
        QCOMPARE(place.error, std::string());
        QCOMPARE(QFileInfo(pathOf(place.socketPath)).dir().path(), pathOf(place.folder));
        // The mask takes in the setuid, setgid and sticky bits too, so the mode must be 0700 and
        // nothing more.
        QCOMPARE(modeOf(place.folder) & 07777, mode_t(0700));
        QVERIFY(S_ISDIR(modeOf(place.folder)));
        QCOMPARE(ownerOf(place.folder), ::getuid());
        InstanceServer server(kTextsInEnglish);
        QCOMPARE(claimEnd(server, place), std::string("listening"));
        QVERIFY(S_ISSOCK(modeOf(place.socketPath)));
        // Only the bits of the group and of others must be clear; what the owner may do is left
        // open.
        QCOMPARE(modeOf(place.socketPath) & 077, mode_t(0));
        QCOMPARE(ownerOf(place.socketPath), ::getuid());
        // A second server on the same place finds the first.
        InstanceServer second(kTextsInEnglish);
        QCOMPARE(claimEnd(second, place), std::string("other runs"));
    }

    // Each mode grants the group or others something, down to a single bit in 0701, and one such
    // bit must be enough.
    void aFolderOthersMayEnterIsRefused_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("everyone") << 0777;
        QTest::newRow("group reads") << 0750;
        QTest::newRow("others enter") << 0701;
    }
    void aFolderOthersMayEnterIsRefused() {
        QFETCH(int, mode);
        // Made before channelPlace is asked, under the name it uses inside the runtime folder, so
        // that it meets a folder that is already there.
        const std::string folder = QFile::encodeName(m_runtime->path()).toStdString() + "/quillo";
        QVERIFY(QDir().mkdir(pathOf(folder)));
        // The mode is set separately because the umask would take bits away from a newly made
        // folder.
        QCOMPARE(::chmod(folder.c_str(), mode_t(mode)), 0);
        const ChannelPlace place = channelPlace(kTextsInEnglish);
        QVERIFY(place.error.find(folder) != std::string::npos);
        QVERIFY(place.error.find("belongs to another user") != std::string::npos);
        // Left as it was found.
        QCOMPARE(int(modeOf(folder) & 0777), mode);
    }

    // Without a runtime folder (su, ssh, cron), or with one that is not absolute, the channel
    // lives in a private folder of the temporary one; nothing is made in the current folder.
    void withoutARuntimeFolderAPrivateTemporaryOneServes_data() {
        QTest::addColumn<QByteArray>("runtime"); // "-": unset
        QTest::newRow("unset") << QByteArray("-");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("relative") << QByteArray("run/user");
    }
    void withoutARuntimeFolderAPrivateTemporaryOneServes() {
        QFETCH(QByteArray, runtime);
        // The test data cannot hold an unset variable, and unset must be tested apart from empty,
        // so "-" stands for it.
        if (runtime == "-")
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime);
        const QString temporary = m_runtime->path() + QStringLiteral("/tmp");
        const QString current = m_runtime->path() + QStringLiteral("/current");
        QVERIFY(QDir().mkdir(temporary) && QDir().mkdir(current));
        const QByteArray temporaryBefore = qgetenv("TMPDIR");
        // The temporary folder is moved into the test's own one, which keeps the user's real one
        // untouched and clears everything away with it.
        qputenv("TMPDIR", QFile::encodeName(temporary));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current));
        const ChannelPlace place = channelPlace(kTextsInEnglish);
        InstanceServer server(kTextsInEnglish);
        // The results are only gathered here and checked after the current folder and TMPDIR are
        // put back. A failing QCOMPARE returns from the function at once and would leave both
        // changed for the later tests.
        const std::string claim = claimEnd(server, place);
        QVERIFY(QDir::setCurrent(before));
        qputenv("TMPDIR", temporaryBefore);

        QCOMPARE(place.error, std::string());
        // The user's number is part of the name, since users may share one temporary folder: user
        // 1000 gets "quillo-1000".
        QCOMPARE(pathOf(place.folder),
                 temporary + QStringLiteral("/quillo-") + QString::number(::getuid()));
        QCOMPARE(modeOf(place.folder) & 07777, mode_t(0700));
        QCOMPARE(claim, std::string("listening"));
        QVERIFY(S_ISSOCK(modeOf(place.socketPath)));
        // The current folder was empty, so a relative "run/user" taken at its word would show up
        // here. Hidden files are listed as well.
        QCOMPARE(QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void aFileInsteadOfTheFolderIsRefused() {
        QFile file(m_runtime->path() + QStringLiteral("/quillo"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const ChannelPlace place = channelPlace(kTextsInEnglish);
        QVERIFY(place.error.find("belongs to another user") != std::string::npos);
    }

    // The link leads to a folder of the same user, so a check that followed it would find nothing
    // to object to. The link itself must be the reason for the refusal.
    void aLinkInsteadOfTheFolderIsRefused() {
        const QString elsewhere = m_runtime->path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkdir(elsewhere));
        QVERIFY(QFile::link(elsewhere, m_runtime->path() + QStringLiteral("/quillo")));
        QVERIFY(!channelPlace(kTextsInEnglish).error.empty());
    }

    // A claim that can neither listen nor find another Quillo says why, naming the file.
    void aClaimThatCannotListenSaysWhy_data() {
        // Data functions run before init makes the row's runtime folder, so its path is not known
        // yet; the test puts it in for %1. In each row one of the two folders is missing and the
        // other is the root itself.
        QTest::addColumn<QString>("lockFolder");
        QTest::addColumn<QString>("socketFolder");
        QTest::addColumn<QString>("said");
        QTest::newRow("no lock") << "missing"
                                 << "."
                                 << "could not take the lock %1/missing/lock";
        QTest::newRow("no socket's folder") << "."
                                            << "missing"
                                            << "cannot listen on %1/missing/socket: ";
    }

    void aClaimThatCannotListenSaysWhy() {
        QFETCH(QString, lockFolder);
        QFETCH(QString, socketFolder);
        QFETCH(QString, said);
        const QString root = m_runtime->path();
        // Filled in by hand instead of by channelPlace, so that the lock and the socket can fail
        // one at a time.
        ChannelPlace place;
        place.folder = kit::fileNameBytes(root);
        place.lockPath = kit::fileNameBytes(root + '/' + lockFolder + QStringLiteral("/lock"));
        place.socketPath =
            kit::fileNameBytes(root + '/' + socketFolder + QStringLiteral("/socket"));
        InstanceServer server(kTextsInEnglish);
        const Result<InstanceServer::Claim> claim = server.claim(place);
        QVERIFY(!claim);
        const std::string text = failureText(kTextsInEnglish, claim.failure());
        // Only the beginning is compared, because the system's own reason may follow it.
        QVERIFY2(QString::fromStdString(text).startsWith(said.arg(root)), text.c_str());
        QCOMPARE(claim.failure().status, 1);
        // A failed claim must not leave the server naming a socket it does not listen on.
        QCOMPARE(server.socketPath(), QString());
    }

    void aStaleSocketIsReplaced() {
        const ChannelPlace place = channelPlace(kTextsInEnglish);
        // What a crashed Quillo leaves: the socket's file, nobody listening on it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed first, because the memcpy below copies the path without its closing NUL. The path
        // must be shorter than sun_path.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, place.socketPath.c_str(), place.socketPath.size());
        // bind makes the socket's file and close does not remove it. As listen was never called,
        // connecting to it is refused.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(S_ISSOCK(modeOf(place.socketPath)));

        // Called directly on this thread: with nobody listening there is no event loop to keep
        // running. The end must be NoneRunning and not a timeout, since this is how a caller
        // learns that no other Quillo is there.
        QCOMPARE(handOver(place.socketPath, {}, 1000).end, HandOverEnd::NoneRunning);
        InstanceServer server(kTextsInEnglish);
        QCOMPARE(claimEnd(server, place), std::string("listening"));
        // The arguments are joined with a bar, so the reply "a|b" shows that both arrived, apart
        // and in order.
        server.serve([] { return false; },
                     [](const Request& request) {
                         std::string joined;
                         for (const std::string& arg : request.args)
                             joined += (joined.empty() ? "" : "|") + arg;
                         return Reply{0, joined};
                     });
        auto handed = handOverAsync(place.socketPath, {{"a", "b"}, "/"}, 3000);
        const HandOver end = waitFor(handed);
        QCOMPARE(end.end, HandOverEnd::Answered);
        QCOMPARE(end.reply.status, 0);
        QCOMPARE(end.reply.message, std::string("a|b"));
    }

    void aBusyServerAnswersWhenFreeAndTheCallerGivesUpInTime() {
        const ChannelPlace place = channelPlace(kTextsInEnglish);
        InstanceServer server(kTextsInEnglish);
        QCOMPARE(claimEnd(server, place), std::string("listening"));
        // The server's functions hold these by reference and run on this thread, inside waitFor
        // and qWait, so they need no lock.
        bool busy = true;
        std::vector<std::string> answered;
        server.serve([&] { return busy; },
                     [&](const Request& request) {
                         answered.push_back(request.args.at(0));
                         return Reply{0, {}};
                     });

        // A caller that waits less than the server is busy gives up, and is never answered.
        QElapsedTimer clock;
        clock.start();
        auto impatient = handOverAsync(place.socketPath, {{"impatient"}, "/"}, 300);
        QCOMPARE(waitFor(impatient).end, HandOverEnd::NoAnswer);
        QVERIFY(clock.elapsed() >= 300);
        // Only a guard against waiting for ever: a loaded machine may take long.
        QVERIFY(clock.elapsed() < 60000);

        auto patient = handOverAsync(place.socketPath, {{"patient"}, "/"}, 5000);
        // Waits with the event loop running, so the server can receive the request while it is
        // busy; a plain sleep would prove nothing about its holding back.
        QTest::qWait(300);
        QVERIFY(answered.empty());
        busy = false;
        const HandOver end = waitFor(patient);
        QCOMPARE(end.end, HandOverEnd::Answered);
        // The impatient caller's request must have been dropped, not kept and answered once the
        // server was free.
        QCOMPARE(answered, std::vector<std::string>{"patient"});
    }

private:
    // Held by pointer so that init and cleanup can replace it for every row; deleting it removes
    // the folder and all that is in it.
    std::unique_ptr<QTemporaryDir> m_runtime;
};

// Makes the application object whose event loop the servers in these tests depend on.
QTEST_MAIN(InstanceChannelTest)
#include "channel_test.moc"
