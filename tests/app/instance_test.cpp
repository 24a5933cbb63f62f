// One Quillo per user: the requests the running Quillo answers, the ones it refuses, a busy
// Quillo, and whole programs started one after the other.
#include "app/instance_start.h"
#include "app_fixture.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

#include <future>

using namespace quillo;
using namespace quillo::testing;

namespace {

/// Hands `args` over from another thread, so that the Quillo under test answers here.
std::future<kit::HandOver> handOverAsync(const QStringList& args, const QString& callerFolder) {
    const QString socket = kit::channelPlace(kTextsInEnglish).socketPath;
    return std::async(std::launch::async, [=] {
        return kit::handOver(socket, kit::InstanceRequest{args, callerFolder});
    });
}

template <typename T> T waitFor(std::future<T>& future) {
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.get();
}

/// The reply to `args`, handed over from `callerFolder`, once the application has answered.
kit::InstanceReply ask(const QStringList& args, const QString& callerFolder) {
    auto handed = handOverAsync(args, callerFolder);
    const kit::HandOver end = waitFor(handed);
    if (end.end != kit::HandOverEnd::Answered) return {-1, QStringLiteral("no answer")};
    return end.reply;
}

} // namespace

class InstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        FixtureGuide other = fixtureGuide();
        other.writer.title = "Other Guide";
        m_guideA = QString::fromStdString(m_fixture->write("a.ng", fixtureGuide().writer.build()));
        m_guideB = QString::fromStdString(m_fixture->write("b.ng", other.writer.build()));
        m_folder = QFileInfo(m_guideA).absolutePath();
    }
    void cleanup() { m_fixture.reset(); }

    void theRunningQuilloOpensAndSearches() {
        Application app;
        QVERIFY(app.start({m_guideA}));
        InstanceListener listener(app);
        QVERIFY(!listener.listenOrHandOver({m_guideA}));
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
        const kit::InstanceReply refused = ask({"short.ng", "alpha"}, m_folder);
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
        shutDown(app);
    }

    // An editor's look-ups land in the window that shows their entry already; the searches of
    // the Quillo itself open a window each.
    void anEntryShownAlreadyIsShownInItsWindow() {
        Application app;
        QVERIFY(app.start({m_guideA}));
        InstanceListener listener(app);
        QVERIFY(!listener.listenOrHandOver({m_guideA}));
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
        QCOMPARE(ask({m_guideA, "zzzz", "T", "T"}, m_folder).status, 0);
        QTest::qWait(100);
        QVERIFY(app.frame()->isVisible());
        QCOMPARE(viewWidgets(app).size(), 1);
        QVERIFY(app.quitsIfNotFound());
        shutDown(app);
    }

    void badRequestsChangeNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray newer = kit::encodeRequest({{"b.ng"}, m_folder});
        newer[5] = char(kit::kRequestVersion + 1);
        QTest::newRow("newer version") << newer;
        QTest::newRow("not a request") << QByteArray("b.ng\n");
        QByteArray large =
            kit::encodeRequest({{"b.ng", QString(qsizetype(kit::kMaxRequestBytes), u'x')}, "/"});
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
        const QString socketPath = kit::channelPlace(kTextsInEnglish).socketPath;
        auto sent = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(socketPath);
            socket.waitForConnected(2000);
            socket.write(bytes);
            QByteArray reply;
            while (socket.waitForReadyRead(3000))
                reply += socket.readAll();
            return reply + socket.readAll();
        });
        const auto reply = kit::parseReply(waitFor(sent));
        QVERIFY(reply);
        QCOMPARE(reply->status, 1);
        QVERIFY(reply->message.startsWith("The running Quillo refused the request"));
        QTest::qWait(100);
        QCOMPARE(app.guide().path(), m_guideA.toStdString());
        QCOMPARE(viewWidgets(app).size(), 1);
        QVERIFY(!m_fixture->settingsText().contains("b.ng"));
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
        const kit::HandOver end = waitFor(handed);
        QCOMPARE(end.end, kit::HandOverEnd::Answered);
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
        const QString socket = kit::channelPlace(kTextsInEnglish).socketPath;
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

    // A Quillo that never gets to the request: the caller says so after five seconds, status 1.
    void theCallerGivesUpAfterFiveSeconds() {
        kit::InstanceServer server(kTextsInEnglish);
        QCOMPARE(server.claim(kit::channelPlace(kTextsInEnglish)),
                 kit::InstanceServer::Claim::Listening);
        server.serve([] { return true; },
                     [](const kit::InstanceRequest&) { return kit::InstanceReply{}; });
        QProcess caller;
        caller.setWorkingDirectory(m_folder);
        QElapsedTimer clock;
        clock.start();
        caller.start(QUILLO_BIN, {"b.ng"});
        QVERIFY(caller.waitForStarted());
        // The upper bounds only guard against waiting for ever: a loaded machine may take long.
        QTRY_COMPARE_WITH_TIMEOUT(caller.state(), QProcess::NotRunning, 90000);
        QVERIFY2(clock.elapsed() >= kit::kAnswerTimeoutMs,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(clock.elapsed() < kit::kAnswerTimeoutMs + 60000);
        QCOMPARE(caller.exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(caller.readAllStandardError()).trimmed(),
                 QStringLiteral("The running Quillo gave no answer within 5 seconds."));
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    QString m_guideA, m_guideB, m_folder;
};

QTEST_MAIN(InstanceTest)
#include "instance_test.moc"
