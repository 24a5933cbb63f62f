// One Quillo per user: the requests the running Quillo answers, the ones it refuses, a busy
// Quillo, and whole programs started one after the other.
#include "app/instance_start.h"
#include "app_fixture.h"
#include "support/run_process.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quillo;
using namespace quillo::testing;

namespace {

/// Hands `args` over from another thread, so that the Quillo under test answers here.
std::future<instance::HandOver> handOverAsync(const QStringList& args,
                                              const QString& callerFolder) {
    const std::string socket = instance::channelPlace(kTextsInEnglish).socketPath;
    instance::Request request{{}, callerFolder.toStdString()};
    for (const QString& arg : args)
        request.args.push_back(arg.toStdString());
    return std::async(std::launch::async, [=] { return instance::handOver(socket, request); });
}

/// The process listening on the socket at `path`; 0 when none does.
pid_t peerOf(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool known =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    ::close(fd);
    return known ? peer.pid : 0;
}

QString socketPath() {
    return QFile::decodeName(
        QByteArray::fromStdString(instance::channelPlace(kTextsInEnglish).socketPath));
}

/// A reply as the tests read it.
struct Answer {
    int status = 0;
    QString message;
};

// Waits for `future` while this thread goes on handling events. The Quillo under test lives on
// this thread, so a plain get() would block the very loop that has to answer the request. It has
// no time limit of its own and relies on the other thread coming to an end.
template <typename T> T waitFor(std::future<T>& future) {
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.get();
}

/// The reply to `args`, handed over from `callerFolder`, once the application has answered.
Answer ask(const QStringList& args, const QString& callerFolder) {
    auto handed = handOverAsync(args, callerFolder);
    const instance::HandOver end = waitFor(handed);
    if (end.end != instance::HandOverEnd::Answered) return {-1, QStringLiteral("no answer")};
    return {end.reply.status, QString::fromStdString(end.reply.message)};
}

} // namespace

class InstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        // The same guide under another title: entries and texts are alike in both files, so path
        // and title are what tell a.ng and b.ng apart.
        FixtureGuide other = fixtureGuide();
        other.writer.title = "Other Guide";
        m_guideA = QString::fromStdString(m_fixture->write("a.ng", fixtureGuide().writer.build()));
        m_guideB = QString::fromStdString(m_fixture->write("b.ng", other.writer.build()));
        // Both guides lie in this folder. Passed as the caller's folder, it is what makes a bare
        // "a.ng" or "b.ng" resolve.
        m_folder = QFileInfo(m_guideA).absolutePath();
    }
    void cleanup() { m_fixture.reset(); }

    void theRunningQuilloOpensAndSearches() {
        Application app;
        QVERIFY(app.start({m_guideA}));
        InstanceListener listener(app);
        QVERIFY(!listener.listenOrHandOver({m_guideA.toStdString()}));
        const FixtureGuide guide = fixtureGuide();
        app.openEntryAt(guide.offset(guide.a));
        QCOMPARE(viewWidgets(app).size(), 1);

        // The open guide, named relative to the caller's folder: nothing is opened again.
        QCOMPARE(ask({"a.ng"}, m_folder).status, 0);
        QCOMPARE(viewWidgets(app).size(), 1);
        // A guide that is not there leaves the open one, as at start.
        QCOMPARE(ask({"missing.ng"}, m_folder).status, 0);
        QCOMPARE(app.guide().path(), m_guideA.toStdString());
        // One that cannot be read is refused with the reason, and nothing changes.
        m_fixture->write("short.ng", {'N', 'G'});
        const Answer refused = ask({"short.ng", "alpha"}, m_folder);
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.message.contains("short.ng") && refused.message.contains("too short"),
                 qPrintable(refused.message));
        QCOMPARE(app.guide().path(), m_guideA.toStdString());
        QCOMPARE(viewWidgets(app).size(), 1);

        // Another guide is switched to as Open does.
        QCOMPARE(ask({"b.ng"}, m_folder).status, 0);
        QCOMPARE(app.guide().path(), m_guideB.toStdString());
        QCOMPARE(app.frame()->windowTitle(), QStringLiteral("Quillo 2.1c - [Other Guide]"));
        QVERIFY(viewWidgets(app).isEmpty());
        QVERIFY(m_fixture->settingsText().contains("Name=" + m_guideB));

        // A search shows its hit in the frame, restored.
        app.frame()->showMinimized();
        QCOMPARE(ask({"b.ng", "Second  list", "T", "T"}, m_folder).status, 0);
        QVERIFY(!app.frame()->isMinimized());
        QCOMPARE(viewWidgets(app).size(), 1);
        QVERIFY(listAt(app, 0));

        // A desktop's file: URL is the guide it names, as at start.
        QCOMPARE(ask({QUrl::fromLocalFile(m_guideA).toString()}, m_folder).status, 0);
        QCOMPARE(app.guide().path(), m_guideA.toStdString());
        shutDown(app);
    }

    // An editor's look-ups land in the window that shows their entry already; the searches of
    // the Quillo itself open a window each.
    void anEntryShownAlreadyIsShownInItsWindow() {
        Application app;
        QVERIFY(app.start({m_guideA}));
        InstanceListener listener(app);
        QVERIFY(!listener.listenOrHandOver({m_guideA.toStdString()}));
        const FixtureGuide guide = fixtureGuide();
        const auto active = [&app] {
            QMdiSubWindow* sub = app.frame()->mdiArea()->activeSubWindow();
            return sub ? sub->widget() : nullptr;
        };

        QCOMPARE(ask({"a.ng", "Text C"}, m_folder).status, 0);
        QCOMPARE(viewWidgets(app).size(), 1);
        ListWindow* list = listAt(app, 0);
        QVERIFY(list);
        QCOMPARE(list->current(), 5);
        list->setCurrent(1);
        app.openEntryAt(guide.offset(guide.b));
        QCOMPARE(viewWidgets(app).size(), 2);
        QWidget* beta = active();
        QVERIFY(beta && beta != list);

        QCOMPARE(ask({"a.ng", "Text C"}, m_folder).status, 0);
        QCOMPARE(viewWidgets(app).size(), 2);
        QCOMPARE(active(), list);
        QCOMPARE(list->current(), 5);
        QCOMPARE(ask({"--lookup", "Say \"hi\"", "--guide", m_guideA}, m_folder).status, 0);
        QCOMPARE(viewWidgets(app).size(), 2);
        QCOMPARE(active(), beta);

        app.searchWholeGuide("Text C");
        QCOMPARE(viewWidgets(app).size(), 3);
        shutDown(app);
    }

    void nothingFoundNeverEndsTheRunningQuillo() {
        Application app;
        // Started as a look-up that ends when it finds nothing; it found its text.
        QVERIFY(app.start({m_guideA, "Second  list", "F", "T"}));
        QVERIFY(app.quitsIfNotFound());
        InstanceListener listener(app);
        QVERIFY(!listener.listenOrHandOver({}));
        QTRY_COMPARE(viewWidgets(app).size(), 1);
        // Known to be missing: the caller hears so, and the running Quillo goes on.
        const Answer missing = ask({m_guideA, "zzzz", "T", "T"}, m_folder);
        QCOMPARE(missing.status, 1);
        QCOMPARE(missing.message, QStringLiteral("quillo: nothing found for \"zzzz\""));
        QTest::qWait(100);
        QVERIFY(app.frame()->isVisible());
        QCOMPARE(viewWidgets(app).size(), 1);
        QVERIFY(app.quitsIfNotFound());
        shutDown(app);
    }

    void badRequestsChangeNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray newer =
            QByteArray::fromStdString(instance::encodeRequest({{"b.ng"}, m_folder.toStdString()}));
        newer[5] = char(instance::kRequestVersion + 1);
        QTest::newRow("newer version") << newer;
        QTest::newRow("not a request") << QByteArray("b.ng\n");
        QByteArray large = QByteArray::fromStdString(
            instance::encodeRequest({{"b.ng", std::string(instance::kMaxRequestBytes, 'x')}, "/"}));
        QTest::newRow("too large") << large;
    }
    void badRequestsChangeNothing() {
        QFETCH(QByteArray, bytes);
        Application app;
        QVERIFY(app.start({m_guideA}));
        InstanceListener listener(app);
        QVERIFY(!listener.listenOrHandOver({}));
        const FixtureGuide guide = fixtureGuide();
        app.openEntryAt(guide.offset(guide.a));
        const QString path = socketPath();
        auto sent = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(path);
            socket.waitForConnected(2000);
            socket.write(bytes);
            QByteArray reply;
            while (socket.waitForReadyRead(3000))
                reply += socket.readAll();
            return reply + socket.readAll();
        });
        const QByteArray replied = waitFor(sent);
        const auto reply = instance::parseReply(
            std::string_view(replied.constData(), static_cast<std::size_t>(replied.size())));
        QVERIFY(reply);
        QCOMPARE(reply->status, 1);
        QVERIFY(reply->message.starts_with("The running Quillo refused the request"));
        QTest::qWait(100);
        QCOMPARE(app.guide().path(), m_guideA.toStdString());
        QCOMPARE(viewWidgets(app).size(), 1);
        QVERIFY(!m_fixture->settingsText().contains("b.ng"));
        shutDown(app);
    }

    // What a running Quillo answers is what a fresh one says and ends with, word for word.
    void theCallerHearsWhatAFreshQuilloWouldSay_data() {
        QTest::addColumn<QStringList>("args"); // "FOLDER" stands for the guides' folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // a part of it
        QTest::newRow("malformed --bookmark")
            << QStringList{"--bookmark", "x"} << 2 << "--bookmark takes a bookmark's number";
        QTest::newRow("unknown option") << QStringList{"-k"} << 2 << "unknown option: -k";
        QTest::newRow("no such bookmark")
            << QStringList{"--bookmark", "9"} << 1 << "there is no bookmark 9 (there are 0)";
        QTest::newRow("a folder as the guide")
            << QStringList{"--lookup", "w", "--guide", "FOLDER"} << 1 << "is not a regular file";
        QTest::newRow("nothing found") << QStringList{"--lookup", "zqxj", "--guide", "FOLDER/a.ng"}
                                       << 1 << "nothing found for \"zqxj\"";
        QTest::newRow("a device as the guide")
            << QStringList{"--lookup", "w", "--guide", "/dev/zero"} << 1 << "is not a regular file";
        QTest::newRow("a word like a Qt option")
            << QStringList{"--lookup", "-reverse", "--guide", "FOLDER/a.ng"} << 1
            << "nothing found for \"-reverse\"";
        QTest::newRow("a NUL in a link") << QStringList{"quillo:lookup?text=a%00b"} << 2
                                         << "not a valid quillo: link: quillo:lookup?text=a%00b";
        QTest::newRow("an unreadable guide")
            << QStringList{"FOLDER/short.ng", "alpha"} << 1 << "short.ng: is too short";
    }
    void theCallerHearsWhatAFreshQuilloWouldSay() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        m_fixture->write("short.ng", {'N', 'G'});
        args.replaceInStrings("FOLDER", m_folder);
        std::vector<std::string> argv{"--new-instance"};
        for (const QString& arg : args)
            argv.push_back(arg.toStdString());
        const ProcessResult fresh = runProcess(QUILLO_BIN, argv);
        QCOMPARE(fresh.exitCode, status);
        const QString freshSays = QString::fromStdString(fresh.err).section('\n', 0, 0);
        QVERIFY2(freshSays.startsWith("quillo: ") && freshSays.contains(message),
                 qPrintable(freshSays));

        Application app;
        QVERIFY(app.start({m_guideA}));
        InstanceListener listener(app);
        QVERIFY(!listener.listenOrHandOver({}));
        const Answer reply = ask(args, m_folder);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.message, freshSays);
        QCOMPARE(app.guide().path(), m_guideA.toStdString());
        shutDown(app);
    }

    void aBusyQuilloAnswersOnceTheDialogCloses() {
        Application app;
        QVERIFY(app.start({m_guideA}));
        InstanceListener listener(app);
        QVERIFY(!listener.listenOrHandOver({}));
        auto* dialog = new QDialog(app.frame());
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        QTRY_VERIFY(QApplication::activeModalWidget() == dialog);

        auto handed = handOverAsync({"b.ng"}, m_folder);
        QTest::qWait(500);
        QCOMPARE(handed.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
        QCOMPARE(app.guide().path(), m_guideA.toStdString());
        dialog->close();
        delete dialog;
        const instance::HandOver end = waitFor(handed);
        QCOMPARE(end.end, instance::HandOverEnd::Answered);
        QCOMPARE(end.reply.status, 0);
        QCOMPARE(app.guide().path(), m_guideB.toStdString());
        shutDown(app);
    }

    // Whole programs: the second hands its command line to the first and ends; with
    // --new-instance it runs on its own.
    void twoQuillosLeaveOneFrame() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        const auto started = [&](const QStringList& args) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            process->setWorkingDirectory(m_folder);
            process->start(QUILLO_BIN, args);
            return process;
        };
        const auto first = started({"a.ng"});
        const QString socket = socketPath();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket) &&
                                     m_fixture->settingsText().contains("Name=" + m_guideA),
                                 10000);

        const auto second = started({"b.ng"});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->settingsText().contains("Name=" + m_guideB), 5000);
        QCOMPARE(first->state(), QProcess::Running);

        // A look-up the running one cannot do: its reason, on the caller's standard error.
        const auto missing = started({"missing.ng", "alpha", "T", "T"});
        QVERIFY(missing->waitForFinished(10000));
        QCOMPARE(missing->exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(missing->readAllStandardError()).contains("missing.ng"));
        QCOMPARE(first->state(), QProcess::Running);

        const auto own = started({"--new-instance", "a.ng"});
        QVERIFY(!own->waitForFinished(1500));
        QCOMPARE(own->state(), QProcess::Running);
        for (QProcess* process : {own.get(), first.get()}) {
            process->terminate();
            QVERIFY(process->waitForFinished(10000));
            QCOMPARE(process->exitCode(), 0);
        }
        // The first one's socket went with it.
        QVERIFY(!QFileInfo::exists(socket));
    }

    // Without XDG_RUNTIME_DIR (su, ssh, cron) the channel lives in a private folder of the
    // temporary one, and the caller's terminal gets what is for the user alone.
    void withoutARuntimeFolderTheCallerHearsOnlyTheAnswer() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", m_folder);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_folder);
        process.start(QUILLO_BIN, {"--lookup", "zqxj", "--guide", "a.ng"});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()),
                 QStringLiteral("quillo: nothing found for \"zqxj\"\n"));
        const QString folder = m_folder + QStringLiteral("/quillo-") + QString::number(::getuid());
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/quillo")));
    }

    // A channel folder others may enter is not used, and the user is told why.
    void anUnsafeChannelFolderIsReported() {
        const std::string folder = instance::channelPlace(kTextsInEnglish).folder;
        QCOMPARE(::chmod(folder.c_str(), 0755), 0);
        const ProcessResult run =
            runProcess(QUILLO_BIN, {m_guideA.toStdString(), "zzzz", "F", "T"});
        QCOMPARE(::chmod(folder.c_str(), 0700), 0);
        const QString err = QString::fromStdString(run.err);
        QVERIFY2(
            err.contains(QString::fromStdString("quillo: " + folder + " belongs to another user")),
            qPrintable(err));
        QVERIFY(!QFileInfo::exists(socketPath()));
    }

    // A caller that starts Quillo for an answer is free as soon as it is shown or known to be
    // missing; the Quillo it started runs on in a session of its own, deaf to SIGHUP and
    // SIGPIPE. With --wait the caller waits for Quillo's end, as it always did.
    void theCallerIsFreedAndQuilloOutlivesIt() {
        const auto run = [this](const QStringList& args) {
            auto process = std::make_unique<QProcess>();
            process->setWorkingDirectory(m_folder);
            process->start(QUILLO_BIN, args);
            return process;
        };
        const auto missing = run({"--lookup", "zqxj", "--guide", "a.ng"});
        QVERIFY(missing->waitForFinished(60000));
        QCOMPARE(missing->exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(missing->readAllStandardError()),
                 QStringLiteral("quillo: nothing found for \"zqxj\"\n"));
        // Nothing runs on after an answer that is not there.
        QVERIFY(!QFileInfo::exists(socketPath()));

        const auto found = run({"--lookup", "Say \"hi\"", "--guide", "a.ng"});
        QVERIFY(found->waitForFinished(60000));
        QCOMPARE(found->exitCode(), 0);
        QCOMPARE(found->readAllStandardError(), QByteArray());
        QCOMPARE(found->readAllStandardOutput(), QByteArray());
        QVERIFY(QFileInfo::exists(socketPath()));
        const pid_t viewer = peerOf(socketPath());
        QVERIFY(viewer > 0);
        QCOMPARE(::getsid(viewer), viewer);
        QVERIFY(::getsid(viewer) != ::getsid(0));
        QCOMPARE(::kill(viewer, SIGHUP), 0);
        QCOMPARE(::kill(viewer, SIGPIPE), 0);
        // Still there: it answers.
        const auto again = run({m_guideA, "Second  list"});
        QVERIFY(again->waitForFinished(60000));
        QCOMPARE(again->exitCode(), 0);
        QCOMPARE(peerOf(socketPath()), viewer);
        QCOMPARE(::kill(viewer, SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(::kill(viewer, 0) != 0, 10000);

        const auto waiting = run({"--wait", "--lookup", "Say \"hi\"", "--guide", "a.ng"});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath()), 60000);
        QCOMPARE(waiting->state(), QProcess::Running);
        QCOMPARE(peerOf(socketPath()), pid_t(waiting->processId()));
        waiting->terminate();
        QVERIFY(waiting->waitForFinished(10000));
        QCOMPARE(waiting->exitCode(), 0);
    }

    // A Quillo that never gets to the request: the caller says so after five seconds, status 1.
    void theCallerGivesUpAfterFiveSeconds() {
        instance::InstanceServer server(kTextsInEnglish);
        const Result<instance::InstanceServer::Claim> claim =
            server.claim(instance::channelPlace(kTextsInEnglish));
        QVERIFY(claim);
        QCOMPARE(*claim, instance::InstanceServer::Claim::Listening);
        server.serve([] { return true; },
                     [](const instance::Request&) { return instance::Reply{}; });
        QProcess caller;
        caller.setWorkingDirectory(m_folder);
        QElapsedTimer clock;
        clock.start();
        caller.start(QUILLO_BIN, {"b.ng"});
        QVERIFY(caller.waitForStarted());
        // The upper bounds only guard against waiting for ever: a loaded machine may take long.
        QTRY_COMPARE_WITH_TIMEOUT(caller.state(), QProcess::NotRunning, 90000);
        QVERIFY2(clock.elapsed() >= instance::kAnswerTimeoutMs,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(clock.elapsed() < instance::kAnswerTimeoutMs + 60000);
        QCOMPARE(caller.exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(caller.readAllStandardError()).trimmed(),
                 QStringLiteral("The running Quillo gave no answer within 5 seconds."));
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    // The paths of a.ng and b.ng, and the folder they share; all are set anew by init().
    QString m_guideA, m_guideB, m_folder;
};

QTEST_MAIN(InstanceTest)
#include "instance_test.moc"
