// Start-up: arguments, the settings file, the frame, its buttons and menus, the language.
#include "app/first_start.h"
#include "app_fixture.h"
#include "kit/button_bar.h"
#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "support/file_state.h"
#include "support/run_process.h"
#include "views/list_window.h"
#include "views/text_window.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quillo;
using namespace quillo::testing;

// The tests prepare a settings file, arguments or a locale, start a program of their own and read
// back its frame, its menus and the stored settings. Most run the Application inside the test
// process; those about exit status and signals start the real program. Answers to dialogs are
// armed before the start, because start may not return until the dialog is closed.
class StartTest : public QObject {
    Q_OBJECT

private slots:
    // No Application is made here, unlike in tests that need a running program: starting it is
    // what is tested, so each test first sets up its files and arguments.
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        m_guide =
            QString::fromStdString(m_fixture->write("guide.ng", fixtureGuide().writer.build()));
    }
    // Qt Test calls this after the test function has returned, even when a check ended it early.
    // The Application objects are locals of the tests and are gone by then, so the fixture
    // outlives them.
    void cleanup() { m_fixture.reset(); }

    // The bar and the menus are turned into plain strings and compared whole, so a missing, extra
    // or misplaced entry fails as well as a wrong one.
    void captionButtonsMenusAndMessageBar() {
        Application app;
        QVERIFY(app.start({m_guide}));
        QCOMPARE(app.frame()->windowTitle(), QStringLiteral("Quillo 2.1c - [Fixture Guide]"));
        QCOMPARE(app.frame()->statusBar()->findChild<QLabel*>("messageText")->text(),
                 QStringLiteral("Fixture Guide"));

        const auto* bar = app.frame()->findChild<kit::ButtonBar*>("buttonBar");
        QVERIFY(bar);
        QStringList names, tips;
        // Separators have no button and become "|" in `names`, but nothing in `tips`. So `tips`
        // holds 13 texts for the 13 buttons, in the same order.
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) {
                names << "|";
                continue;
            }
            // The object name is the fixed key of a button and the tool tip its text for the user,
            // and the two need not agree: MAXIMIZE shows "Restore All". The tip also has to serve
            // as the accessible name, since these buttons are checked by icon size and not by
            // caption.
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
                names << b->objectName();
                tips << b->toolTip();
                QCOMPARE(b->size(), QSize(28, 28));
                QCOMPARE(b->accessibleName(), b->toolTip());
            }
        }
        QCOMPARE(names.join(' '),
                 QStringLiteral("OPEN EXIT | INFO | PRINTER HIST | FINDALL BOOKMARKS | CASCADE "
                                "HORTILE VERTILE ICONIZE MAXIMIZE CLOSEW"));
        QCOMPARE(tips, QStringList({"Open", "Exit", "About", "Printer Setup", "History", "Find All",
                                    "Bookmarks", "Cascade", "Tile Horizontal", "Tile Vertical",
                                    "Iconize All", "Restore All", "Close All"}));

        // "&Functions" comes from the guide with its access key mark, while "?" and "Commands"
        // have none.
        QStringList menus;
        for (QAction* a : app.frame()->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"?", "&Functions", "Commands"}));
        QStringList main;
        for (QAction* a : app.frame()->menuBar()->actions()[0]->menu()->actions())
            main << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(main, QStringList({"Open...", "Preferences...", "-", "Title...", "About...", "-",
                                    "Printer Setup...", "Exit...", "-", "Find All...",
                                    "&Quick Find...", "Bookmarks..."}));
        // A guide's menu makes its items when first opened, and only then.
        QMenu* functions = app.frame()->menuBar()->actions()[1]->menu();
        QVERIFY(functions->actions().isEmpty());
        // The second round makes sure that opening the menu again does not add the three items a
        // second time.
        for (int opened = 1; opened <= 2; ++opened) {
            emit functions->aboutToShow();
            QStringList items;
            for (QAction* a : functions->actions())
                items << a->text();
            QCOMPARE(items, QStringList({"Alpha  Beta", "The list", "Say \"hi\""}));
        }
        shutDown(app);
    }

    // Assistive technology reaches every command of every menu, after the guide is switched as
    // before: the commands kept from one menu bar to the next are there with the new guides.
    void menusAreWholeInTheAccessibilityTree() {
        const QString other =
            QString::fromStdString(m_fixture->write("other.ng", fixtureGuide().writer.build()));
        // As when a screen reader runs.
        kit::setAssistiveTechnologyActive(true);
        // The guard undoes the process-wide setting even when a failed check leaves the function
        // early. It is declared before `app`, so it runs after the program has been destroyed.
        const auto inactive = qScopeGuard([] { kit::setAssistiveTechnologyActive(std::nullopt); });
        Application app;
        QVERIFY(app.start({m_guide}));
        const auto mainMenuNames = [&] {
            QStringList names;
            QMenu* menu = app.frame()->menuBar()->actions()[0]->menu();
            QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(menu);
            // `tree` may be null when no interface is found; the list of names then stays empty
            // and the comparison fails instead of the loop crashing.
            for (int i = 0; tree && i < tree->childCount(); ++i) {
                QAccessibleInterface* item = tree->child(i);
                // Separators are children of the tree too and are left out. The names come without
                // the access key mark: the action "&Quick Find..." is read as "Quick Find...".
                if (item && item->isValid() && item->role() != QAccessible::Separator)
                    names << item->text(QAccessible::Name);
            }
            return names;
        };
        const QStringList commands{"Open...",     "Preferences...",   "Title...",
                                   "About...",    "Printer Setup...", "Exit...",
                                   "Find All...", "Quick Find...",    "Bookmarks..."};
        // A guide's own menu, never opened, has its items there for assistive technology.
        const auto guideMenuNames = [&] {
            QStringList names;
            QMenu* menu = app.frame()->menuBar()->actions()[1]->menu();
            QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; tree && i < tree->childCount(); ++i)
                if (QAccessibleInterface* item = tree->child(i); item && item->isValid())
                    names << item->text(QAccessible::Name);
            return names;
        };
        // Three rounds check the first menu bar, the one after a change to the other guide, and
        // the one after the change back. Both files have the same content, so the expected names
        // stay the same.
        for (int switched = 0; switched < 3; ++switched) {
            const QStringList names = mainMenuNames();
            // Asks whether each command is there, not whether the lists are equal, so further
            // entries in the menu do no harm.
            for (const QString& command : commands)
                QVERIFY2(names.contains(command), qPrintable(names.join(u'|')));
            QCOMPARE(guideMenuNames(), QStringList({"Alpha  Beta", "The list", "Say \"hi\""}));
            QVERIFY(app.openGuide(switched % 2 == 0 ? other : m_guide));
            // The old bar goes once events have gone through.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        shutDown(app);
    }

    // Starts without a stored position and checks both what is shown and what is written. The
    // settings are read after the program has been shut down.
    void firstRunWritesTheSettings() {
        {
            Application app;
            QVERIFY(app.start({m_guide}));
            // The frame takes the same share of the screen as the stored default did of a DOS
            // screen, centred: each side within half a cell of it.
            const QRect wanted =
                firstStartFrame(QGuiApplication::primaryScreen()->availableGeometry());
            // Both rectangles count right and bottom the same way, so the sides can be compared
            // directly. The margins of 4 and 8 are half of a cell 8 wide and 16 high.
            const QRect shown = app.frame()->geometry();
            QVERIFY2(std::abs(shown.left() - wanted.left()) <= 4 &&
                         std::abs(shown.top() - wanted.top()) <= 8 &&
                         std::abs(shown.right() - wanted.right()) <= 4 &&
                         std::abs(shown.bottom() - wanted.bottom()) <= 8,
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(shown.left())
                                    .arg(shown.top())
                                    .arg(shown.width())
                                    .arg(shown.height())));
            shutDown(app);
        }
        // Keys such as "1=" and "6=" are checked for being there, whatever follows them; the
        // others are checked with their first value.
        const QString ini = m_fixture->settingsText();
        for (const char* line :
             {"Name=", "WinHelp=.F.", "AlphaSort=.F.", "Identify=.T.", "Brush=BRICKS",
              "ConfirmExit=.T.", "AddClipBoard=.F.", "GlobalShort=.T.", "1=", "6="})
            QVERIFY2(ini.contains(QString::fromLatin1(line)), line);
        for (const QString& line : firstStartPositionLines())
            QVERIFY2(ini.contains(line), qPrintable(line));
        // The path is kept exactly, case and all.
        QVERIFY(ini.contains("Name=" + m_guide));
    }

    // Qt Test runs this before init, when there is no fixture yet to write a file with. The last
    // row therefore carries a mark instead of a path.
    void noUsableGuideEndsWithoutAWindow_data() {
        QTest::addColumn<QString>("arg");
        QTest::newRow("no arguments") << QString();
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/guide.ng");
        QTest::newRow("not a guide") << QStringLiteral("foreign");
    }
    void noUsableGuideEndsWithoutAWindow() {
        QFETCH(QString, arg);
        // The mark becomes a real file here, one that starts with the wrong bytes.
        if (arg == "foreign")
            arg = QString::fromStdString(m_fixture->write("foreign.ng", {'M', 'Z', 1, 2}));
        // The open-guide dialog comes up; cancelling it ends the run.
        QString caption;
        answerModal([&caption](QWidget* dialog) {
            caption = dialog->windowTitle();
            dialog->findChild<QPushButton*>("2")->click();
        });
        Application app;
        // A null argument stands for an empty argument list, which is not the same as one empty
        // argument.
        QVERIFY(!app.start(arg.isEmpty() ? QStringList() : QStringList{arg}));
        QCOMPARE(caption, QStringLiteral("Open"));
        QVERIFY(!app.frame());
        // Even a run that opened nothing leaves a settings file with the first position and brush
        // in it.
        const QString ini = m_fixture->settingsText();
        QVERIFY(ini.contains("[LastFile]"));
        QVERIFY(ini.contains(firstStartPositionLines().front()));
        QVERIFY(ini.contains("Brush=BRICKS"));
    }

    // A start reads the settings file once, also when it stores another guide as the last one
    // opened.
    void readsTheSettingsFileOnce() {
        // The first run stores this guide as the last one, so the second run, started with
        // `m_guide`, has to change the entry. That is the case in which a second read could slip
        // in.
        const QString other =
            QString::fromStdString(m_fixture->write("other.ng", fixtureGuide().writer.build()));
        {
            // The first start fills the file with every setting a start reads.
            Application first;
            QVERIFY(first.start({other}));
            shutDown(first);
        }
        // The wait below needs the path itself, because it looks at the times of the file.
        const std::string ini = m_fixture->path("config/quillo/QUILLO.INI");
        // Until its times lie behind the clock, a file is read again at every read.
        QTRY_VERIFY_WITH_TIMEOUT(timesBeforeClock(ini), 5000);
        Application app;
        QVERIFY(app.start({m_guide}));
        // Counts the reads of this Application's settings alone, so the first program's reads do
        // not matter here.
        QCOMPARE(app.settings().fileReads(), std::size_t{1});
        QVERIFY(
            m_fixture->settingsText().contains("Name=" + QFileInfo(m_guide).absoluteFilePath()));
        shutDown(app);
    }

    // The stored guide is missing but its directory exists, and the dialog opened at start lists
    // the guides there by title. Choosing one must lead to the same state as naming it as an
    // argument: it is open, stored as the last guide and first in the recent list.
    void guideChosenInTheDialogAtStart() {
        const QString dir = QFileInfo(m_guide).absolutePath();
        answerModal([](QWidget* dialog) {
            auto* files = dialog->findChild<QListWidget*>("900");
            QVERIFY(files);
            // An exact match, so that the count of 1 shows the guide is listed once.
            const auto found = files->findItems(QStringLiteral("Fixture Guide"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            files->setCurrentItem(found.first());
            dialog->findChild<QPushButton*>("1")->click();
        });
        // The file has to be written before start reads it. The answer armed above just waits for
        // the dialog.
        m_fixture->writeSettings("[LastFile]\nName=" + dir + "/gone.ng\n");
        Application app;
        QVERIFY(app.start(QStringList{}));
        QCOMPARE(app.frame()->windowTitle(), QStringLiteral("Quillo 2.1c - [Fixture Guide]"));
        const QString ini = m_fixture->settingsText();
        QVERIFY(ini.contains("Name=" + m_guide));
        QVERIFY(ini.contains("1=" + m_guide));
        shutDown(app);
    }

    // One program goes through a chain of guides, and each part starts from what the one before it
    // left: open windows, recent list and caption. openGuideFile returns the path when the guide
    // was opened and an empty string when it was not.
    void openAnotherGuideFromTheMenuAndTheRecentList() {
        GuideWriter w;
        w.title = "Second";
        w.addLong({"second guide text"});
        const QString second = QString::fromStdString(m_fixture->write("second.ng", w.build()));
        Application app;
        QVERIFY(app.start({m_guide}));
        // Opens a view in the first guide, so that there is something to close when the second one
        // is opened.
        menuAction(app, "item1_2")->trigger();
        QCOMPARE(app.frame()->views().size(), 1);
        QVERIFY(app.openGuideFile(second) == second);
        // Views closed, history emptied, the guide without menus opened its first entry.
        QCOMPARE(app.frame()->windowTitle(), QStringLiteral("Quillo 2.1c - [Second]"));
        QCOMPARE(app.frame()->views().size(), 1);
        // The history holds just the entry the new guide opened with. Its title comes from the
        // start of the text: "second guide text" gives "second guide".
        QCOMPARE(app.history().titles(), QStringList({"second guide"}));
        QStringList menus;
        for (QAction* a : app.frame()->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"?"}));
        // The recently used list holds the guides opened, newest first, each once.
        QVERIFY(app.openGuideFile(m_guide) == m_guide);
        QVERIFY(app.openGuideFile(second) == second);
        QVERIFY(app.openGuideFile(m_guide) == m_guide);
        // This guide has menus, so unlike the second one it opens no entry by itself.
        QVERIFY(app.frame()->views().isEmpty());
        QAction* recent = menuAction(app, "recent1");
        QVERIFY(recent);
        // Counting the start, five openings of two guides have taken place. Opening a guide again
        // moves it to the front, so `m_guide` is 1, the second guide is 2 and there is no 3.
        QCOMPARE(recent->text(), "&1 " + m_guide);
        QVERIFY(!menuAction(app, "recent3"));
        menuAction(app, "recent2")->trigger();
        QCOMPARE(app.frame()->windowTitle(), QStringLiteral("Quillo 2.1c - [Second]"));
        // A guide that is not one is refused with the message, and nothing changes.
        const QString bad = QString::fromStdString(m_fixture->write("bad.ng", {'X', 'Y'}));
        // The first bytes decide before the length does: two wrong bytes give "not a valid NG
        // file", while the single right byte 'N' further down gives "too short".
        QVERIFY(app.openGuideFile(bad).isEmpty());
        QCOMPARE(m_fixture->messages.back().text, bad + "\r\nis not a valid NG file");
        const QString tiny = QString::fromStdString(m_fixture->write("tiny.ng", {'N'}));
        QVERIFY(app.openGuideFile(tiny).isEmpty());
        QCOMPARE(m_fixture->messages.back().text, tiny + "\r\nis too short to be an NG file");
        QCOMPARE(app.frame()->windowTitle(), QStringLiteral("Quillo 2.1c - [Second]"));
        // During a global search opening only asks it to stop.
        app.searchRun().begin();
        QVERIFY(app.openGuideFile(second).isEmpty());
        QVERIFY(app.searchRun().stopRequested());
        // Ends the run begun by hand, so that the program does not shut down in the middle of a
        // search.
        app.searchRun().end();
        shutDown(app);
    }

    void preferencesChangeTheRunningProgram() {
        Application app;
        QVERIFY(app.start({m_guide}));
        // The box starts out checked because a first start sets the exit question to on; the click
        // below can therefore only switch it off.
        QVERIFY(app.settings().logical(kConfirmExit));
        answerModal([](QWidget* dialog) {
            // The box is looked up inside its own page, the brush and the button in the dialog as
            // a whole.
            QWidget* misc = dialog->findChild<QWidget*>("MISC");
            QVERIFY(misc);
            misc->findChild<QCheckBox*>("confirmExit")->click();
            // Entry 4 of the list, counted from 0, is stored under the name Horizontal and must
            // reach the open work area at once as a horizontal pattern.
            dialog->findChild<QComboBox*>("brush")->setCurrentIndex(4);
            dialog->findChild<QPushButton*>("ok")->click();
        });
        menuAction(app, "preferences")->trigger();
        QVERIFY(!app.settings().logical(kConfirmExit));
        QVERIFY(m_fixture->settingsText().contains("ConfirmExit=.F."));
        QVERIFY(m_fixture->settingsText().contains("Brush=Horizontal"));
        QCOMPARE(app.frame()->mdiArea()->background().style(), Qt::HorPattern);
        // With the question off, closing must go through without a message. The frame is closed at
        // that point and finish is called directly.
        app.frame()->close(); // no question now
        QVERIFY(m_fixture->messages.empty());
        app.finish();
    }

    void lastGuideAndPositionFromTheSettings() {
        // Positions are stored in character cells 8 wide and 16 high. Left=10 and Top=5 give 80
        // and 80; Right=90 and Bottom=30 give 720 and 480, so the frame is 640 by 400.
        m_fixture->writeSettings("[LastFile]\nName=" + m_guide +
                                 "\n[Position]\nTop=5\nLeft=10\nBottom=30\nRight=90\n");
        Application app;
        QVERIFY(app.start(QStringList{}));
        QCOMPARE(app.frame()->geometry(), QRect(80, 80, 640, 400));
        QCOMPARE(QString::fromStdString(app.guide().path()), m_guide);
        shutDown(app);
    }

    // Both guides are valid, so the caption alone tells which one was taken: the argument must win
    // over the stored name.
    void argumentOneOverridesTheLastGuide() {
        const QString other = QString::fromStdString(m_fixture->write("other.ng", [] {
            GuideWriter w;
            w.title = "Other";
            w.addLong({"x"});
            return w.build();
        }()));
        m_fixture->writeSettings("[LastFile]\nName=" + m_guide + "\n");
        Application app;
        QVERIFY(app.start({other}));
        QCOMPARE(app.frame()->windowTitle(), QStringLiteral("Quillo 2.1c - [Other]"));
        shutDown(app);
    }

    // The two arguments are read by different rules. "Oo" as the fourth sets the quit flag, but as
    // the third it does not minimise. "Yes" counts as no in both places, while a single "y" as the
    // third counts as yes, in either case of the letter for the values tried.
    void minimisedAndQuitArguments_data() {
        QTest::addColumn<QString>("third");
        QTest::addColumn<QString>("fourth");
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("quit");
        QTest::newRow("y o") << "y"
                             << "o" << true << true;
        QTest::newRow("O Oo") << "O"
                              << "Oo" << true << true;
        QTest::newRow("t F") << "t"
                             << "F" << true << false;
        QTest::newRow("Yes Yes") << "Yes"
                                 << "Yes" << false << false;
        QTest::newRow("N T") << "N"
                             << "T" << false << true;
        QTest::newRow("Oo") << "Oo"
                            << "" << false << false;
        QTest::newRow("F F") << "F"
                             << "F" << false << false;
    }
    void minimisedAndQuitArguments() {
        QFETCH(QString, third);
        QFETCH(QString, fourth);
        QFETCH(bool, minimised);
        QFETCH(bool, quit);
        Application app;
        // The second argument is the text to look up. It is left empty so that no search runs and
        // the two flags can be read from a program that simply started.
        QVERIFY(app.start({m_guide, "", third, fourth}));
        QCOMPARE(app.frame()->isMinimized(), minimised);
        QCOMPARE(app.quitsIfNotFound(), quit);
        shutDown(app);
    }

    void languages_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("exitTip");
        QTest::addColumn<QString>("historyTip");
        QTest::addColumn<QString>("exitItem");
        QTest::newRow("German") << QByteArray("de_DE.UTF-8") << "Beenden"
                                << "Historie"
                                << "Beenden...";
        QTest::newRow("French") << QByteArray("fr_FR.UTF-8") << "Quitter"
                                << "Historique"
                                << "Quitter...";
        QTest::newRow("Spanish") << QByteArray("es_ES.UTF-8") << "Salir"
                                 << "Historia"
                                 << "Salir...";
        // A Dutch locale has no texts of its own here and gets the English ones, which shows what
        // happens with a language that is not covered.
        QTest::newRow("English") << QByteArray("nl_NL.UTF-8") << "Exit"
                                 << "History"
                                 << "Exit...";
    }
    void languages() {
        QFETCH(QByteArray, locale);
        QFETCH(QString, exitTip);
        QFETCH(QString, historyTip);
        QFETCH(QString, exitItem);
        // LC_ALL takes precedence over LC_MESSAGES and LANG, so the language of the machine the
        // test runs on has no effect. It is set before the Application exists, so the texts
        // checked below are made under it.
        qputenv("LC_ALL", locale);
        Application app;
        QVERIFY(app.start({m_guide}));
        const auto* bar = app.frame()->findChild<kit::ButtonBar*>("buttonBar");
        QCOMPARE(bar->button("EXIT")->toolTip(), exitTip);
        QCOMPARE(bar->button("HIST")->toolTip(), historyTip);
        QCOMPARE(menuAction(app, "exit")->text(), exitItem);
        // The fixture answers the exit question with no. The close is then refused and the frame
        // stays, and the question carries the same translated word as the button's tip.
        m_fixture->questionAnswer = false;
        app.frame()->close();
        QVERIFY(app.frame()->isVisible());
        QCOMPARE(m_fixture->messages.back().caption, exitTip);
        shutDown(app);
    }

    void guideWithoutMenusOpensItsFirstEntry() {
        GuideWriter w;
        w.title = "No menus";
        // The window title is taken from the start of the first line: "First entry text" gives
        // "First entry".
        w.addLong({"First entry text", "line two"});
        const QString path = QString::fromStdString(m_fixture->write("nomenu.ng", w.build()));
        Application app;
        QVERIFY(app.start({path}));
        // Waits for the view, so it makes no difference whether it opens during start or a little
        // later from an event.
        QTRY_COMPARE(app.frame()->views().size(), 1);
        QCOMPARE(app.frame()->views()[0]->windowTitle(), QStringLiteral("First entry"));
        QStringList menus;
        for (QAction* a : app.frame()->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"?"}));
        shutDown(app);
    }

    // One box is opened from the menu, the other from the button bar, and the recorded messages
    // show them in that order. The credits come as one text with a CR LF after each line, the last
    // one included.
    void titleAndAboutBoxes() {
        Application app;
        QVERIFY(app.start({m_guide}));
        menuAction(app, "title")->trigger();
        app.frame()->findChild<kit::ButtonBar*>("buttonBar")->button("INFO")->click();
        QCOMPARE(m_fixture->messages.size(), 2u);
        QCOMPARE(m_fixture->messages[0].caption, QStringLiteral("Title..."));
        QCOMPARE(m_fixture->messages[0].text, QStringLiteral("Fixture Guide"));
        QCOMPARE(m_fixture->messages[1].caption, QStringLiteral("About"));
        QCOMPARE(m_fixture->messages[1].text, QStringLiteral("First credit\r\nSecond credit\r\n"));
        shutDown(app);
    }

    // The program as a user starts it: it runs until the session ends it, then exits 0;
    // without a guide it exits 1.
    void wholeProcess() {
        // No guide: the open-guide dialog waits; ended there, the run opened nothing: status 1.
        const pid_t lost = ::fork();
        // If the program cannot be run, the child leaves with _exit, which skips the exit handlers
        // it shares with the test process. Status 127 is unlike both results expected here.
        if (lost == 0) {
            ::execl(QUILLO_BIN, QUILLO_BIN, "/nonexistent.ng", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ended once it handles the session's end itself, however long its start takes.
        QVERIFY(waitUntilItCatches(lost, SIGTERM));
        // Handling the signal may begin before the dialog is up, so a little more time is given
        // for the dialog to open.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        ::kill(lost, SIGTERM);
        int lostStatus = 0;
        ::waitpid(lost, &lostStatus, 0);
        // Shows that the program ended by itself. A signal that came before it was handled would
        // have killed the process, and then there would be no exit status to compare.
        QVERIFY(WIFEXITED(lostStatus));
        QCOMPARE(WEXITSTATUS(lostStatus), 1);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(QUILLO_BIN, QUILLO_BIN, m_guide.toLocal8Bit().constData(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Started once it has stored the guide it opened.
        for (int i = 0; i < 500 && !m_fixture->settingsText().contains("Name=" + m_guide); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The loop before this gives up after 500 rounds of 20 ms, about ten seconds, so the
        // condition has to be checked once more to tell success from running out of time.
        QVERIFY(m_fixture->settingsText().contains("Name=" + m_guide));
        // The stored guide shows that the program has started, not that it handles the signal yet;
        // both are needed before it is sent.
        QVERIFY(waitUntilItCatches(pid, SIGTERM));
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // A look-up whose guide cannot be opened says why on standard error and ends with status 1,
    // without a dialog to answer and without searching the last guide instead.
    // A guide whose name is not UTF-8 is opened and remembered byte for byte.
    void aFileNameThatIsNotUtf8() {
        // The byte 0xff does not occur in valid UTF-8, so a name with it cannot survive a plain
        // conversion to text and back.
        const std::string raw = m_fixture->path("bad-\xff.ng");
        // The copy first gets a plain name, because QFile takes its names as QString. The system
        // call then renames it with the raw bytes.
        QFile::copy(m_guide, QString::fromStdString(m_fixture->path("copy.ng")));
        QCOMPARE(::rename(m_fixture->path("copy.ng").c_str(), raw.c_str()), 0);
        Application app;
        // fileNameText turns the raw bytes into the text form in which start takes its arguments;
        // the next check shows that the guide's path has the same bytes again.
        QVERIFY(app.start({kit::fileNameText(raw)}));
        QCOMPARE(app.guide().path(), raw);
        QFile settings(QString::fromStdString(m_fixture->path("config/quillo/QUILLO.INI")));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // Compared as bytes, since decoding the file as UTF-8 would replace the very byte in
        // question. Either line end is accepted after the name.
        const QByteArray stored = settings.readAll();
        QVERIFY(stored.contains(QByteArray::fromStdString("Name=" + raw + "\n")) ||
                stored.contains(QByteArray::fromStdString("Name=" + raw + "\r\n")));
        shutDown(app);
    }

    void lookUpOfAGuideThatCannotBeOpened() {
        const std::string fifo = m_fixture->path("pipe.ng");
        // Opening a pipe for reading normally blocks until somebody writes to it, and nobody does
        // here. The program has to find out what kind of file it is first, or it would hang until
        // the time limit.
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        // The cases cover a missing file, files cut short, a foreign file, and things that are not
        // regular files: a directory, a device and a pipe. 'N', 'G' alone begins correctly and is
        // therefore too short, while the wrong beginning is not valid.
        const struct {
            QString guide;
            QString reason;
        } cases[] = {
            {QString::fromStdString(m_fixture->path("missing.ng")), "does not exist"},
            {QString::fromStdString(m_fixture->write("empty.ng", {})), "too short"},
            {QString::fromStdString(m_fixture->write("ng.ng", {'N', 'G'})), "too short"},
            {QString::fromStdString(m_fixture->write("mz.ng", {'M', 'Z', 1, 2})), "not a valid"},
            {QString::fromStdString(m_fixture->path("")), "not a regular file"},
            {"/dev/null", "not a regular file"},
            {QString::fromStdString(fifo), "not a regular file"},
        };
        // The last guide is a good one: it must not be searched instead.
        m_fixture->writeSettings("[LastFile]\nName=" + m_guide + "\n");
        // The reasons are compared in English. LC_ALL, which languages() sets in this process, and
        // LC_MESSAGES would both win over LANG, so they are removed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LANG", "C");
        env.remove("LC_ALL");
        env.remove("LC_MESSAGES");
        for (const auto& c : cases) {
            // A new object for each case: if a check fails while the program still runs, its
            // destructor ends the child.
            QProcess quillo;
            quillo.setProcessEnvironment(env);
            quillo.start(QUILLO_BIN, {c.guide, "alpha", "T", "T"});
            // A dialog would wait for an answer: the program must end by itself.
            QVERIFY2(quillo.waitForFinished(20000), qPrintable(c.guide));
            // An exit code means something only after a normal exit, so this is checked first.
            QCOMPARE(quillo.exitStatus(), QProcess::NormalExit);
            QCOMPARE(quillo.exitCode(), 1);
            const QString err = QString::fromLocal8Bit(quillo.readAllStandardError());
            // The message must name the file as well as the reason, so that the calling program's
            // user can tell which guide was meant.
            QVERIFY2(err.contains(c.guide) && err.contains(c.reason), qPrintable(err));
        }
        // A failed look-up must leave the stored last guide as it was.
        QVERIFY(m_fixture->settingsText().contains("Name=" + m_guide));
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    // Rewritten by init for each test; it is the path in the form the tests pass as an argument
    // and look for after "Name=".
    QString m_guide;
};

QTEST_MAIN(StartTest)
#include "start_test.moc"
