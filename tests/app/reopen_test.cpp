// Picking up where one left off: with "Reopen windows" on, the list and text windows left open
// in a guide come back as they were when the guide is opened again, at start or later.
#include "app_fixture.h"
#include "settings/settings_keys.h"
#include "settings/window_sessions.h"
#include "support/run_process.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <thread>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace quillo;
using namespace quillo::testing;

namespace {

/// What the tests compare of a view window.
struct Shown {
    QString kind; // "list" or "text"
    std::int32_t offset;
    int line; // a list's current item, a text's caret
    QString title;
    QRect place; // for a window neither minimised nor maximised
    bool minimized;
    bool operator==(const Shown&) const = default;
};

/// The frame's list and text windows, back to front; the active one last.
QList<Shown> shownWindows(Application& app) {
    QList<QMdiSubWindow*> order = app.frame()->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    if (QMdiSubWindow* active = app.frame()->mdiArea()->activeSubWindow()) {
        order.removeAll(active);
        order.append(active);
    }
    QList<Shown> shown;
    for (QMdiSubWindow* sub : order) {
        const QRect place = sub->isMinimized() ? QRect() : sub->geometry();
        if (const auto* list = qobject_cast<ListWindow*>(sub->widget()))
            shown.append({"list", list->entry().offset(), list->current(), sub->windowTitle(),
                          place, sub->isMinimized()});
        else if (const auto* text = qobject_cast<TextWindow*>(sub->widget()))
            shown.append({"text", text->entry().offset(), text->view()->caret(), sub->windowTitle(),
                          place, sub->isMinimized()});
    }
    return shown;
}

QString describe(const QList<Shown>& windows) {
    QStringList out;
    for (const Shown& w : windows)
        out << QStringLiteral("%1 %2 line %3 \"%4\" %5,%6 %7x%8%9")
                   .arg(w.kind)
                   .arg(w.offset)
                   .arg(w.line)
                   .arg(w.title)
                   .arg(w.place.x())
                   .arg(w.place.y())
                   .arg(w.place.width())
                   .arg(w.place.height())
                   .arg(w.minimized ? " minimised" : "");
    return out.join(" | ");
}

QMdiSubWindow* subOf(QWidget* view) {
    return qobject_cast<QMdiSubWindow*>(view->parentWidget());
}

} // namespace

class ReopenTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        m_guide = fixtureGuide();
        m_path = QString::fromStdString(m_fixture->write("guide.ng", m_guide.writer.build()));
    }
    void cleanup() { m_fixture.reset(); }

    // Kinds, lines, carets, captions, places and sizes, the minimised one and the one in front
    // come back after a restart; with the option off, nothing is stored and nothing comes back.
    void windowsComeBackAtTheNextStart_data() {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void windowsComeBackAtTheNextStart() {
        QFETCH(bool, reopen);
        m_fixture->writeSettings(reopen ? "[Misc.]\nConfirmExit=.F.\nReopenWindows=.T.\n"
                                        : "[Misc.]\nConfirmExit=.F.\n");
        QList<Shown> left;
        {
            Application app;
            QVERIFY(app.start({m_path}));
            openWindows(app);
            left = shownWindows(app);
            QCOMPARE(left.size(), 4);
            app.frame()->close();
            app.finish();
        }
        const QString ini = m_fixture->settingsText();
        QCOMPARE(ini.contains("[Open windows]"), reopen);
        QCOMPARE(ini.contains("ReopenWindows"), reopen);
        QCOMPARE(ini.contains("Window=text"), reopen);

        Application app;
        QVERIFY(app.start({m_path}));
        if (reopen) {
            QTRY_COMPARE(shownWindows(app).size(), left.size());
            QCOMPARE(describe(shownWindows(app)), describe(left));
            QCOMPARE(app.frame()->mdiArea()->activeSubWindow()->windowTitle(),
                     QStringLiteral("&Functions > The list"));
        } else {
            QTest::qWait(50);
            QVERIFY(shownWindows(app).isEmpty());
        }
        shutDown(app);
    }

    // A stored window whose entry no longer reads (beyond the end, or now of the other kind) is
    // passed over; the others still open. Stored windows with the option off open nothing.
    void windowsWhoseEntriesNoLongerReadAreSkipped_data() {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void windowsWhoseEntriesNoLongerReadAreSkipped() {
        QFETCH(bool, reopen);
        m_fixture->writeSettings(reopen ? "[Misc.]\nReopenWindows=.T.\n" : "[Misc.]\n");
        {
            Settings settings(m_fixture->path("config/quillo/QUILLO.INI"));
            const auto window = [](StoredWindowKind kind, std::int32_t offset, const char* title) {
                return StoredWindow{kind, offset, 2, 0, 0, 320, 200, StoredWindowState::Normal,
                                    title};
            };
            storeWindows(settings, m_path.toStdString(),
                         {window(StoredWindowKind::Text, m_guide.offset(m_guide.b), "b"),
                          window(StoredWindowKind::List, 999999, "beyond the end"),
                          window(StoredWindowKind::List, m_guide.offset(m_guide.a), "now a text"),
                          window(StoredWindowKind::Text, m_guide.offset(m_guide.list1), "a list"),
                          window(StoredWindowKind::List, m_guide.offset(m_guide.list1), "list")});
        }
        const QString before = m_fixture->settingsText();
        Application app;
        QVERIFY(app.start({m_path}));
        if (reopen) {
            QTRY_COMPARE(shownWindows(app).size(), 2);
            const QList<Shown> shown = shownWindows(app);
            QCOMPARE(shown[0].title, QStringLiteral("b"));
            QCOMPARE(shown[0].offset, m_guide.offset(m_guide.b));
            QCOMPARE(shown[1].title, QStringLiteral("list"));
            QCOMPARE(shown[1].line, 2);
        } else {
            QTest::qWait(50);
            QVERIFY(shownWindows(app).isEmpty());
        }
        // Nor does a run that ends on its own, as a look-up that found nothing does, store
        // anything in their place.
        shutDown(app);
        const QString stored = before.mid(before.indexOf("[Open windows]"));
        QVERIFY2(m_fixture->settingsText().contains(stored), qPrintable(m_fixture->settingsText()));
    }

    // A maximised window comes back maximised and in front.
    void aMaximisedWindowComesBackMaximised() {
        m_fixture->writeSettings("[Misc.]\nConfirmExit=.F.\nReopenWindows=.T.\n");
        {
            Application app;
            QVERIFY(app.start({m_path}));
            menuAction(app, "item1_2")->trigger();
            menuAction(app, "item1_1")->trigger();
            subOf(textAt(app, 0))->showMaximized();
            app.frame()->close();
            app.finish();
        }
        QVERIFY(m_fixture->settingsText().contains(" maximized "));
        Application app;
        QVERIFY(app.start({m_path}));
        QTRY_COMPARE(shownWindows(app).size(), 2);
        QMdiSubWindow* front = app.frame()->mdiArea()->activeSubWindow();
        QVERIFY(qobject_cast<TextWindow*>(front->widget()));
        QVERIFY(front->isMaximized());
        shutDown(app);
    }

    // Switching guides stores the windows of the guide left, and coming back reopens them.
    void switchingGuidesKeepsEachGuidesWindows() {
        m_fixture->writeSettings("[Misc.]\nReopenWindows=.T.\n");
        GuideWriter other;
        other.title = "Other";
        const int only = other.addLong({"Other text"});
        other.addMenu({"Other", {{"Only", Target::to(only)}}, {}, {}});
        const QString otherPath =
            QString::fromStdString(m_fixture->write("other.ng", other.build()));

        Application app;
        QVERIFY(app.start({m_path}));
        // What the frame does once it is first shown (reopening, here nothing) is done first.
        QCoreApplication::processEvents();
        openWindows(app);
        const QList<Shown> left = shownWindows(app);
        QVERIFY(app.openGuide(otherPath));
        QVERIFY(shownWindows(app).isEmpty());
        menuAction(app, "item1_1")->trigger();
        QCOMPARE(shownWindows(app).size(), 1);
        QVERIFY(app.openGuide(m_path));
        QTRY_COMPARE(describe(shownWindows(app)), describe(left));
        QVERIFY(app.openGuide(otherPath));
        QCOMPARE(shownWindows(app).size(), 1);
        QCOMPARE(shownWindows(app)[0].title, QStringLiteral("Other > Only"));
        shutDown(app);
    }

    // However many windows were stored, the kMaxStoredWindows in front come back, one at a
    // time, the events that came meanwhile handled before the next; closing the frame while
    // they open ends the reopening and leaves what was stored for the next time.
    void manyStoredWindowsOpenCappedOneAtATime_data() {
        QTest::addColumn<bool>("closed");
        QTest::newRow("left to open") << false;
        QTest::newRow("closed meanwhile") << true;
    }
    void manyStoredWindowsOpenCappedOneAtATime() {
        QFETCH(bool, closed);
        constexpr int kStored = 500;
        QString settings = "[Misc.]\nConfirmExit=.F.\nReopenWindows=.T.\n[Open windows]\nGuide=" +
                           QString::fromStdString(codePageKey(m_path.toStdString())) + "\n";
        for (int i = 0; i < kStored; ++i)
            settings += QStringLiteral("Window=text %1 0 %2 %2 320 200 normal w%3\n")
                            .arg(m_guide.offset(m_guide.a))
                            .arg(i % 50)
                            .arg(i);
        m_fixture->writeSettings(settings);
        Application app;
        QVERIFY(app.start({m_path}));
        // Queued after the frame's first step, which opens the first window.
        qsizetype shownAtFirstEvent = -1;
        QTimer::singleShot(0, app.frame(), [&] {
            shownAtFirstEvent = shownWindows(app).size();
            if (closed) app.frame()->close();
        });
        QTRY_VERIFY(shownAtFirstEvent >= 0);
        QCOMPARE(shownAtFirstEvent, 1);
        if (closed) {
            for (int i = 0; i < 200; ++i)
                QCoreApplication::processEvents();
            QVERIFY(!app.frame()->isVisible());
            QCOMPARE(shownWindows(app).size(), 0);
            QCOMPARE(m_fixture->settingsText().count("Window=text"), kStored);
        } else {
            QTRY_COMPARE(shownWindows(app).size(), qsizetype(kMaxStoredWindows));
            for (int i = 0; i < 200; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(shownWindows(app).size(), qsizetype(kMaxStoredWindows));
            QCOMPARE(shownWindows(app).front().title,
                     QStringLiteral("w%1").arg(kStored - static_cast<int>(kMaxStoredWindows)));
            QCOMPARE(app.frame()->mdiArea()->activeSubWindow()->windowTitle(),
                     QStringLiteral("w%1").arg(kStored - 1));
        }
        shutDown(app);
    }

    // Thousands of windows stored by hand: the program as a user starts it still ends when the
    // session ends it, with status 0, while it reopens them.
    void aStopEndsTheReopening() {
#ifdef _WIN32
        QSKIP("the session's end is a POSIX signal here");
#else
        QString settings = "[Misc.]\nConfirmExit=.F.\nReopenWindows=.T.\n[Open windows]\nGuide=" +
                           QString::fromStdString(codePageKey(m_path.toStdString())) + "\n";
        for (int i = 0; i < 5000; ++i)
            settings += QStringLiteral("Window=text %1 0 0 0 320 200 normal w%2\n")
                            .arg(m_guide.offset(m_guide.a))
                            .arg(i);
        m_fixture->writeSettings(settings);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(QUILLO_BIN, QUILLO_BIN, m_path.toLocal8Bit().constData(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Started once it has stored the guide it opened, before it reopens the windows.
        const auto stored = [&] { return m_fixture->settingsText().contains("[LastFile]"); };
        for (int i = 0; i < 3000 && !stored(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QVERIFY(stored());
        QVERIFY(waitUntilItCatches(pid, SIGTERM));
        ::kill(pid, SIGTERM);
        // A last guard only: a start-up deaf to the stop would run for minutes.
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 1200 && (ended = ::waitpid(pid, &status, WNOHANG)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (ended == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            QFAIL("the stop did not end the start-up");
        }
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
#endif
    }

private:
    /// A list with its fourth item current, a text stepped on to the next entry with its caret
    /// moved, a minimised text, and the list in front; each at a place of its own.
    void openWindows(Application& app) {
        menuAction(app, "item1_2")->trigger();
        ListWindow* list = listAt(app, 0);
        QVERIFY(list);
        list->setCurrent(4);
        subOf(list)->setGeometry(0, 0, 330, 210);

        menuAction(app, "item1_1")->trigger();
        TextWindow* text = textAt(app, 0);
        QVERIFY(text);
        text->next();
        text->view()->setCaret(6);
        subOf(text)->setGeometry(340, 10, 330, 200);

        menuAction(app, "item2_1")->trigger();
        TextWindow* minimised = textAt(app, 0);
        QVERIFY(minimised);
        minimised->view()->setCaret(3);
        subOf(minimised)->setGeometry(20, 150, 340, 200);
        subOf(minimised)->showMinimized();

        menuAction(app, "item1_3")->trigger();
        TextWindow* last = textAt(app, 0);
        QVERIFY(last);
        subOf(last)->setGeometry(100, 60, 320, 200);

        app.frame()->mdiArea()->setActiveSubWindow(subOf(list));
    }

    std::unique_ptr<AppFixture> m_fixture;
    FixtureGuide m_guide;
    QString m_path;
};

QTEST_MAIN(ReopenTest)
#include "reopen_test.moc"
