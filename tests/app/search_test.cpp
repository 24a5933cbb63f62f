// Searching from the windows: the dialog's rules, local and global search, the look-up
// service as a whole process, and copying to the clipboard.
#include "app_fixture.h"
#include "kit/button_bar.h"
#include "support/run_process.h"
#include "views/copy.h"
#include "views/list_window.h"
#include "views/text_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/wait.h>
#include <thread>

using namespace quillo;
using namespace quillo::testing;

namespace {

// Answers the next search dialog: types `keys` into the field, then presses button `button`.
void answerSearch(const QString& keys, int button, bool cursorFirst = false) {
    // The values are captured by copy because this runs after answerSearch has returned: a test
    // arms the answer first, then presses the key or button that opens the dialog. Field 905 takes
    // the text; 916 searches the open window, 917 the whole guide, and 2 cancels.
    answerModal([keys, button, cursorFirst](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>("905");
        // End counts as editing, so the text already in the field stays and `keys` is added to it:
        // with "beta" there, "x" gives "betax".
        if (cursorFirst) QTest::keyClick(field, Qt::Key_End);
        if (!keys.isEmpty()) QTest::keyClicks(field, keys);
        dialog->findChild<QPushButton*>(QString::number(button))->click();
    });
}

// The numbers the tests compare come from this guide. Menu places give the action names: item1_1
// is the list of three, item1_2 the list of one, item2_1 the text. A changed word or entry shifts
// the list positions and carets expected below.
GuideWriter searchGuide() {
    GuideWriter w;
    w.title = "Search guide";
    // The first line has 26 characters and ends in CR LF, so the second starts at 28. NEEDLE
    // stands 6 characters into it, at 34, and the "in" after it at 41.
    const int t1 = w.addLong({"no match in the first text", "but a NEEDLE in a text"});
    const int list = w.addShort(
        {{"alpha one", Target::to(t1)}, {"beta", Target::none()}, {"alphabet", Target::none()}});
    const int list2 = w.addShort({{"gamma needle", Target::none()}});
    w.addMenu({"Lists", {{"first", Target::to(list)}, {"second", Target::to(list2)}}, {}, {}});
    w.addMenu({"Texts", {{"text", Target::to(t1)}}, {}, {}});
    return w;
}

QAction* item(Application& app, const char* name) {
    return menuAction(app, QString::fromLatin1(name));
}

} // namespace

// Each test starts from a running program with the search guide open. It arms an answer for the
// next dialog, sends a key or triggers a command, then reads the window, the shared search memory,
// the beep count or the clipboard. The order matters: a dialog opened before its answer is armed
// would have nobody to close it.
class SearchTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so search memory
    // and settings do not carry over from one row to the next. The fixture comes first because it
    // writes the guide that the program then opens.
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        m_guidePath = QString::fromStdString(m_fixture->write("search.ng", searchGuide().build()));
        m_app = std::make_unique<Application>();
        QVERIFY(m_app->start({m_guidePath}));
    }
    // The program goes before the fixture, the reverse of init, so that the files it was started
    // with outlast it.
    void cleanup() {
        shutDown(*m_app);
        m_app.reset();
        m_fixture.reset();
    }

    // "alpha" matches items 1 and 3 of the list whatever the case. The test steps 1, 3, then past
    // the end: that miss beeps once and puts the selection back on item 1, and the next F4 finds
    // item 1 again instead of going on to 3.
    void listSearchStepsAndBeeps() {
        item(*m_app, "item1_1")->trigger();
        auto* list = qobject_cast<ListWindow*>(viewWidgets(*m_app)[0]);
        answerSearch("ALPHA", 916);
        QTest::keyClick(list->browse(), Qt::Key_Space);
        QCOMPARE(list->current(), 1);
        // The memory holds the text as typed, capitals included, filled with blanks to 40
        // characters. Tests that compare it therefore pad the expected value or trim the stored
        // one.
        QCOMPARE(m_app->searchMemory().text, QStringLiteral("ALPHA").leftJustified(40, u' '));
        QTest::keyClick(list->browse(), Qt::Key_F4);
        QCOMPARE(list->current(), 3);
        const int beeps = kit::beepCount();
        QTest::keyClick(list->browse(), Qt::Key_F4);
        QCOMPARE(kit::beepCount(), beeps + 1);
        QCOMPARE(list->current(), 1);
        QTest::keyClick(list->browse(), Qt::Key_F4);
        QCOMPARE(list->current(), 1);
        // The position is that of the last hit, so the search that follows starts behind item 1.
        QCOMPARE(m_app->searchMemory().position, 1);
        // A change of case or blanks does not restart; the search goes on to item 3.
        answerSearch("  alpha ", 916);
        list->findChild<kit::ButtonBar*>()->button("SEARCH")->click();
        QCOMPARE(list->current(), 3);
    }

    // The steps build on one another: the text left in the memory by one dialog is what the next
    // one shows. After "betax" is stored, the cancelled, cleared and escaped dialogs must each
    // leave exactly that text.
    void dialogRules() {
        item(*m_app, "item1_1")->trigger();
        auto* list = qobject_cast<ListWindow*>(viewWidgets(*m_app)[0]);
        // F4 before any search text: nothing, no beep.
        const int beeps = kit::beepCount();
        QTest::keyClick(list->browse(), Qt::Key_F4);
        QCOMPARE(kit::beepCount(), beeps);
        // The first search gives the memory a text, "beta", which the dialog after it needs as its
        // old content.
        answerSearch("beta", 916);
        QTest::keyClick(list->browse(), Qt::Key_Space);
        QCOMPARE(list->current(), 2);
        // A cursor key first keeps the old text for editing: "beta" + "x" finds nothing.
        answerSearch("x", 916, true);
        QTest::keyClick(list->browse(), Qt::Key_Space);
        QCOMPARE(m_app->searchMemory().text.trimmed(), QStringLiteral("betax"));
        // Typing straight away replaces it; Cancel then keeps the text from before the dialog.
        answerSearch("other", 2);
        QTest::keyClick(list->browse(), Qt::Key_Space);
        QCOMPARE(m_app->searchMemory().text.trimmed(), QStringLiteral("betax"));
        // A cleared field searches nothing and keeps the previous text.
        answerModal([](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("905")->clear();
            dialog->findChild<QPushButton*>("916")->click();
        });
        QTest::keyClick(list->browse(), Qt::Key_Space);
        QCOMPARE(m_app->searchMemory().text.trimmed(), QStringLiteral("betax"));
        // Esc is Cancel.
        answerModal([](QWidget* dialog) {
            QTest::keyClick(dialog->findChild<QLineEdit*>("905"), Qt::Key_Escape);
        });
        QTest::keyClick(list->browse(), Qt::Key_Space);
        QCOMPARE(m_app->searchMemory().text.trimmed(), QStringLiteral("betax"));
    }

    // Whether the first key typed into the field replaces the previous text.
    void firstKeyInTheField_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("a character") << ""
                                     << "beta"
                                     << "beta";
        QTest::newRow("shift for a capital") << "shift"
                                             << "BETA"
                                             << "BETA";
        QTest::newRow("altgr for a sign") << "altgr"
                                          << "@"
                                          << "@";
        QTest::newRow("composed by the input method") << "compose"
                                                      << "eta"
                                                      << "\u00e9eta";
        QTest::newRow("a cursor key") << "end"
                                      << "x"
                                      << "alphax";
    }
    // The dialog is sent one opening event and then the characters of `typed`. Pressing Shift or
    // AltGr alone must not count as editing, or the old text would stay: "alphaBETA" instead of
    // "BETA". Committed input method text does replace it, and the characters after it are
    // appended.
    void firstKeyInTheField() {
        QFETCH(QString, first);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        // The old text is put into the memory directly, so that the dialog opens with "alpha"
        // without a search having moved the position.
        m_app->searchMemory().text = paddedSearch(QStringLiteral("alpha"));
        item(*m_app, "item1_1")->trigger();
        auto* list = qobject_cast<ListWindow*>(viewWidgets(*m_app)[0]);
        // Capturing by reference is sound here because the dialog opens and closes within the key
        // click below, while the fetched values still exist.
        answerModal([&](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>("905");
            Qt::KeyboardModifiers mods;
            if (first == "shift") {
                mods = Qt::ShiftModifier;
                QTest::keyPress(field, Qt::Key_Shift, mods);
            } else if (first == "altgr") {
                // AltGr is sent with sendKeyEvent and an empty text, so the field gets the bare
                // modifier key and no character with it.
                mods = Qt::GroupSwitchModifier;
                QTest::sendKeyEvent(QTest::Press, field, Qt::Key_AltGr, QString(), mods);
            } else if (first == "compose") {
                // An input method delivers finished text in an event of its own, without a key
                // press. A rule that watched key presses alone would miss it and keep "alpha" in
                // front of the accent.
                QInputMethodEvent composed;
                composed.setCommitString(QStringLiteral("\u00e9"));
                QCoreApplication::sendEvent(field, &composed);
            } else if (first == "end") {
                QTest::keyClick(field, Qt::Key_End);
            }
            // Each character as the platform sends it, with the modifiers still held.
            for (const QChar c : typed)
                QTest::sendKeyEvent(QTest::Click, field,
                                    static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), mods);
            dialog->findChild<QPushButton*>("916")->click();
        });
        QTest::keyClick(list->browse(), Qt::Key_Space);
        QCOMPARE(m_app->searchMemory().text, paddedSearch(result));
    }

    // The caret lands on the first character of the hit, counted from 0 over the whole text with
    // two characters for each line end. After the miss it goes to 1, and the next F4 starts over
    // and finds the hit at 9 again.
    void textSearchMovesTheCaret() {
        item(*m_app, "item2_1")->trigger();
        auto* text = qobject_cast<TextWindow*>(viewWidgets(*m_app)[0]);
        answerSearch("in", 916);
        QTest::keyClick(text->view(), Qt::Key_Space);
        QCOMPARE(text->view()->caret(), 9); // "no match in"
        QTest::keyClick(text->view(), Qt::Key_F4);
        QCOMPARE(text->view()->caret(), 41); // "NEEDLE in", after the first line and its CR LF
        const int beeps = kit::beepCount();
        QTest::keyClick(text->view(), Qt::Key_F4);
        QCOMPARE(kit::beepCount(), beeps + 1);
        QCOMPARE(text->view()->caret(), 1);
        QTest::keyClick(text->view(), Qt::Key_F4);
        QCOMPARE(text->view()->caret(), 9);
        // A position left beyond the end of a shorter list restarts there.
        m_app->searchMemory().position = 40;
        // 40 lies far beyond the three items of this list, so opening its window has to set the
        // position back to 0.
        item(*m_app, "item1_1")->trigger();
        QCOMPARE(m_app->searchMemory().position, 0);
    }

    // A position of -1 marks a search without a hit. For lists the number is the item, counted
    // from 1; for the text it is the caret, counted from 0, so NEEDLE is at 28 + 6 = 34.
    void globalSearchOpensTheHit_data() {
        QTest::addColumn<bool>("shortOnly");
        QTest::addColumn<QString>("seek");
        QTest::addColumn<bool>("isList");
        QTest::addColumn<int>("position");
        QTest::newRow("list item") << true << "needle" << true << 1;
        QTest::newRow("third item") << true << "ALPHABET" << true << 3;
        // These words stand in the long text alone. With short entries only, the walk passes it by
        // and ends without a hit.
        QTest::newRow("text, short only") << true << "first text" << false << -1;
        // With long entries included the text is met before "gamma needle" in the second list, so
        // the same word now opens a text window.
        QTest::newRow("text") << false << "needle" << false << 34;
    }
    void globalSearchOpensTheHit() {
        QFETCH(bool, shortOnly);
        QFETCH(QString, seek);
        QFETCH(bool, isList);
        QFETCH(int, position);
        m_app->settings().setLogical(kGlobalShort, shortOnly);
        // The frame starts maximised so that the check after a hit can show that the walk brought
        // it back to normal size.
        m_app->frame()->showMaximized();
        item(*m_app, "item1_2")->trigger();
        // An arbitrary value unlike 0, so that a position left alone can be told from one that was
        // reset.
        m_app->searchMemory().position = 5;
        const int beeps = kit::beepCount();
        answerSearch(seek, 917);
        QTest::keyClick(qobject_cast<ListWindow*>(viewWidgets(*m_app)[0])->browse(), Qt::Key_Space);
        // A miss shows as a beep and a hit as a second window. Waiting for either serves all rows,
        // and the check after it makes sure that the run has ended too.
        QTRY_VERIFY(kit::beepCount() > beeps || m_app->frame()->views().size() > 1);
        QVERIFY(!m_app->searchRun().isRunning());
        if (position < 0) {
            // The walk keeps its own positions: the shared one is as it was.
            QCOMPARE(m_app->searchMemory().position, 5);
            QCOMPARE(kit::beepCount(), beeps + 1);
            QCOMPARE(m_app->frame()->views().size(), 1);
            return;
        }
        QCOMPARE(m_app->searchMemory().position,
                 0); // the window of the hit starts local searches afresh
        QCOMPARE(m_app->frame()->views().size(), 2);
        QVERIFY(!m_app->frame()->isMaximized());
        // The newest window comes first in the list, so index 0 is now the hit and no longer the
        // window the search was started from.
        QWidget* hit = viewWidgets(*m_app)[0];
        if (isList) {
            QCOMPARE(qobject_cast<ListWindow*>(hit)->current(), position);
        } else {
            auto* text = qobject_cast<TextWindow*>(hit);
            QVERIFY(text);
            QCOMPARE(text->view()->caret(), position);
        }
    }

    void cancelAndExitDuringTheWalk_data() {
        QTest::addColumn<bool>("viaExit");
        QTest::newRow("cancel") << false;
        QTest::newRow("exit") << true;
    }
    // Cancel and exit both end the walk as a miss does, with one beep and no window. Closing the
    // frame during the walk merely stops the walk: the frame is still visible afterwards.
    void cancelAndExitDuringTheWalk() {
        QFETCH(bool, viaExit);
        const QString big =
            QString::fromStdString(m_fixture->write("big.ng", makeLargeGuide(3'000'000)));
        QVERIFY(m_app->openGuide(big));
        // Without this the close in the exit row would ask its question first.
        m_app->settings().setLogical(kConfirmExit, false);
        m_app->settings().setLogical(kGlobalShort, false);
        // The timer is armed before the walk because searchWholeGuide returns when the walk is
        // over. It fires from the events handled during the walk, so a walk that handled none
        // would fail this test.
        QTimer::singleShot(0, m_app->frame(), [this, viaExit] {
            if (viaExit) {
                m_app->frame()->close();
                return;
            }
            auto* progress = m_app->frame()->findChild<QDialog*>("SEARCHING");
            QVERIFY(progress && progress->isVisible());
            progress->findChild<QPushButton*>("2")->click();
            QVERIFY(!progress->isVisible());
        });
        const int beeps = kit::beepCount();
        m_app->searchWholeGuide(QStringLiteral("no such text anywhere"));
        QCOMPARE(kit::beepCount(), beeps + 1);
        QVERIFY(!m_app->searchRun().isRunning());
        // A stop request must not outlive its run, or the next search could end before it began.
        QVERIFY(!m_app->searchRun().stopRequested());
        QVERIFY(m_app->frame()->isVisible());
        QVERIFY(m_app->frame()->views().isEmpty());
    }

    // The window a global search was started from may be closed while the walk runs; the walk
    // goes on and the program with it.
    void closingTheStartingWindowDuringTheWalk_data() {
        QTest::addColumn<bool>("fromText");
        QTest::newRow("list window") << false;
        QTest::newRow("text window") << true;
    }
    // The test starts a walk from one window, closes that window while the walk runs, and expects
    // the usual single beep of a search without a hit. Anything the walk still needs therefore
    // must not hang on the window.
    void closingTheStartingWindowDuringTheWalk() {
        QFETCH(bool, fromText);
        const QString big =
            QString::fromStdString(m_fixture->write("big.ng", makeLargeGuide(3'000'000)));
        QVERIFY(m_app->openGuide(big));
        m_app->settings().setLogical(kGlobalShort, false);
        item(*m_app, "item1_1")->trigger();
        // Return on the list opens the text window. The list is then closed, so that in both rows
        // one view is left and it is the one the search starts from.
        if (fromText) {
            auto* list = qobject_cast<ListWindow*>(viewWidgets(*m_app)[0]);
            QTest::keyClick(list->browse(), Qt::Key_Return);
            list->parentWidget()->close();
        }
        QTRY_COMPARE(m_app->frame()->views().size(), 1);
        QWidget* start = viewWidgets(*m_app)[0];
        // The guarded pointer turns null when the subwindow is deleted, which is how the end of
        // the test sees that it is really gone.
        QPointer<QWidget> startSub = start->parentWidget();
        QTimer closer;
        bool closed = false;
        // The timer also ticks while the search dialog is open, so it waits for the run to begin.
        // `closed` keeps later ticks from calling close through a pointer that may be null by
        // then.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (!m_app->searchRun().isRunning() || closed) return;
            closed = true;
            startSub->close();
        });
        closer.start(0);
        const int beeps = kit::beepCount();
        answerSearch(QStringLiteral("no such text anywhere"), 917);
        if (fromText)
            QTest::keyClick(qobject_cast<TextWindow*>(start)->view(), Qt::Key_Space);
        else
            QTest::keyClick(qobject_cast<ListWindow*>(start)->browse(), Qt::Key_Space);
        QTRY_COMPARE(kit::beepCount(), beeps + 1);
        // Shows that the close did happen during the run; a walk too short for a tick would
        // otherwise pass without testing anything.
        QVERIFY(closed);
        QVERIFY(!m_app->searchRun().isRunning());
        QTRY_VERIFY(!startSub);
        QVERIFY(m_app->frame()->views().isEmpty());
    }

    void copyReplacesOrAppends_data() {
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString text =
            QStringLiteral("no match in the first text\r\nbut a NEEDLE in a text\r\n");
        QTest::newRow("replace") << false << "x" << text;
        QTest::newRow("append to text") << true << "x"
                                        << "x\r\n" + text;
        // The line break goes in front of the added text even when the clipboard is empty.
        QTest::newRow("append to empty") << true << ""
                                         << "\r\n" + text;
    }
    void copyReplacesOrAppends() {
        QFETCH(bool, append);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QApplication::clipboard()->setText(before);
        m_app->settings().setLogical(kAddClipboard, append);
        item(*m_app, "item2_1")->trigger();
        auto* text = qobject_cast<TextWindow*>(viewWidgets(*m_app)[0]);
        // Starts as true so that the check below fails if the dialog does not come up. With
        // nothing selected, choice 908 must be disabled.
        bool selectedEnabled = true;
        answerModal([&selectedEnabled](QWidget* dialog) {
            selectedEnabled = dialog->findChild<QRadioButton*>("908")->isEnabled();
            dialog->findChild<QPushButton*>("1")->click();
        });
        QTest::keyClick(text->view(), Qt::Key_F7);
        QVERIFY(!selectedEnabled);
        QCOMPARE(QApplication::clipboard()->text(), after);
    }

    // The clipboard grows from "x" by a line break and "match" for each of the two copies. A
    // selection gets no line break at its end, unlike the whole text, and it survives a copy,
    // since the second round does not select again.
    void copySelectionAndCancel() {
        QApplication::clipboard()->setText("x");
        m_app->settings().setLogical(kAddClipboard, true);
        item(*m_app, "item2_1")->trigger();
        auto* text = qobject_cast<TextWindow*>(viewWidgets(*m_app)[0]);
        QTextCursor c = text->view()->textCursor();
        // Characters 3 up to 8 of "no match in" are "match"; the end position is not included.
        c.setPosition(3);
        c.setPosition(8, QTextCursor::KeepAnchor);
        text->view()->setTextCursor(c);
        for (const char* word : {"a", "b"}) {
            Q_UNUSED(word);
            answerModal([](QWidget* dialog) {
                dialog->findChild<QRadioButton*>("908")->setChecked(true);
                dialog->findChild<QPushButton*>("1")->click();
            });
            text->findChild<kit::ButtonBar*>()->button("COPY")->click();
        }
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("x\r\nmatch\r\nmatch"));
        answerModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("2")->click(); });
        text->findChild<kit::ButtonBar*>()->button("COPY")->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("x\r\nmatch\r\nmatch"));
        // Text of nothing but blanks is not copied: even in replace mode the clipboard keeps what
        // it had.
        copyToClipboard(QStringLiteral("   "), false, QApplication::clipboard());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("x\r\nmatch\r\nmatch"));
    }

    // The look-up service as another program uses it: with --wait, the caller waits for the
    // Quillo it started; without, it hears at once that nothing was found.
    void lookUpAsAWholeProcess() {
        // The child processes read this file. Without the exit question they can end with nobody
        // there to answer.
        m_fixture->writeSettings("[Misc.]\nConfirmExit=.F.\n");
        const auto missing = runProcess(QUILLO_BIN, {m_guidePath.toStdString(), "zzzz", "T", "T"});
        QCOMPARE(missing.exitCode, 1);
        QCOMPARE(missing.err, std::string("quillo: nothing found for \"zzzz\"\n"));
        // Not found, with the quit flag: beeps and ends by itself.
        const auto notFound =
            runProcess(QUILLO_BIN, {"--wait", m_guidePath.toStdString(), "zzzz", "T", "T"});
        QCOMPARE(notFound.exitCode, 0);
        // Found: the program stays up showing the hit until the session ends it.
        const auto runUntilTerm = [&](const std::vector<std::string>& args, int waitMs) {
            // Returns whether the program failed to stay up until the signal, and its exit status.
            // The child is started by hand, not with runProcess, because it has to be signalled
            // while it runs.
            const pid_t pid = ::fork();
            if (pid == 0) {
                std::vector<char*> argv{const_cast<char*>(QUILLO_BIN)};
                for (const auto& a : args)
                    argv.push_back(const_cast<char*>(a.c_str()));
                // execv needs a null pointer to end the list. The pointers refer to strings in
                // `args`, which stay alive in the child until the program replaces it.
                argv.push_back(nullptr);
                ::execv(QUILLO_BIN, argv.data());
                ::_exit(127);
            }
            // Given its time once it handles the session's end itself, however long its start
            // takes.
            const bool catches = waitUntilItCatches(pid, SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
            int status = 0;
            // WNOHANG makes this a look without waiting: 0 means still running. If it returns the
            // pid, the child has been collected and must be neither signalled nor waited for
            // again.
            const bool endedAlone = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!endedAlone) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, &status, 0);
            }
            // A program that did not get as far as handling the signal counts as ended too early.
            // Death by a signal has no exit status and gives -1, which no check here accepts.
            return std::pair{endedAlone || !catches, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
        };
        const auto found =
            runUntilTerm({"--wait", m_guidePath.toStdString(), "needle", "T", "T"}, 1500);
        QVERIFY(!found.first);
        QCOMPARE(found.second, 0);
        // Stopped while it walks a large guide: ends as a search without a hit would.
        m_fixture->writeSettings("[Misc.]\nConfirmExit=.F.\nGlobalShort=.F.\n");
        const std::string big = m_fixture->write("big.ng", makeLargeGuide(20'000'000));
        const auto stopped = runUntilTerm({"--wait", big, "no such text anywhere", "T", "T"}, 800);
        // The status alone is compared: whether the signal met the walk or the walk had already
        // ended without a hit, the program must exit with 0.
        QCOMPARE(stopped.second, 0);
    }

private:
    // Declared before the program, so that it is destroyed after it should cleanup not have run.
    std::unique_ptr<AppFixture> m_fixture;
    QString m_guidePath;
    std::unique_ptr<Application> m_app;
};

QTEST_MAIN(SearchTest)
#include "search_test.moc"
