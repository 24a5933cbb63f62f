// Looking a word up in the library: the entry that answers it in a running Quillo, and a fresh
// Quillo started for it. The arguments and links that ask for it: command_line_test.cpp.
#include "app_fixture.h"
#include "kit/file_names.h"
#include "settings/library_folders.h"
#include "settings/settings_keys.h"
#include "support/code_page_text.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <filesystem>

using namespace quillo;
using namespace quillo::testing;

namespace {

// "First": a menu "Commands" whose item "DBEDIT()" leads to a text, and a list in which DBEDIT
// is the first word of the third line only.
GuideWriter firstGuide() {
    GuideWriter w;
    w.title = "First";
    const int text = w.addLong({"the DBEDIT() text"});
    // "DBEDITOR" begins with the same letters but is another word. A look-up of "dbedit" has to
    // pass over this first line and stop at the third.
    const int list = w.addShort({{"DBEDITOR   another", Target::none()},
                                 {"ACHOICE()  choose", Target::none()},
                                 {"DBEDIT()   Browse records", Target::to(text)}});
    // The prompt DBEDIT() leads to the text, so the tests can tell whether a menu prompt or a list
    // line answered: a text or a list is shown.
    w.addMenu({"Commands", {{"DBEDIT()", Target::to(text)}, {"List", Target::to(list)}}, {}, {}});
    return w;
}

// "Second": a list whose first line starts with DBEDIT.
GuideWriter secondGuide() {
    GuideWriter w;
    w.title = "Second";
    const int list = w.addShort({{"DBEDIT  the second one", Target::none()},
                                 {"MEMOEDIT()  edit a memo", Target::none()},
                                 {"ONLYHERE  in this guide", Target::none()}});
    w.addMenu({"Other", {{"List", Target::to(list)}}, {}, {}});
    return w;
}

} // namespace

class LookUpTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        std::filesystem::create_directories(m_fixture->path("one"));
        std::filesystem::create_directories(m_fixture->path("two"));
        m_first = m_fixture->write("one/first.ng", firstGuide().build());
        m_second = m_fixture->write("two/second.ng", secondGuide().build());
    }
    void cleanup() { m_fixture.reset(); }

    // In a running Quillo, minimised, with the first guide open.
    void answersInTheRunningFrame_data() {
        QTest::addColumn<bool>("secondFirst"); // the folders' order
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("guide"); // "" or a file name; "second": its path
        QTest::addColumn<bool>("fuzzy");
        QTest::addColumn<QString>("found");    // the guide shown, "" when nothing is found
        QTest::addColumn<int>("line");         // the list's current line; 0: a text
        QTest::addColumn<QString>("selected"); // in a text: the match selected
        const auto row = [](const char* name, bool secondFirst, const QString& word,
                            const QString& guide, bool fuzzy, const QString& found, int line,
                            const QString& selected = {}) {
            QTest::newRow(name) << secondFirst << word << guide << fuzzy << found << line
                                << selected;
        };
        row("first word beats the rest", false, "dbedit", "", false, "first", 3);
        row("folder order decides", true, "DBEDIT", "", false, "second", 1);
        row("a menu prompt", true, "COMMANDS", "", false, "first", 0);
        // "DBEDITOR   another": a whole word, not the first.
        row("a whole word in a list line", false, "another", "", false, "first", 1);
        row("a list line before a text", true, "edit", "", false, "second", 2);
        // "the DBEDIT() text": found only in a text, its match selected.
        row("a whole word in a text", false, "TEXT", "", false, "first", 0, "text");
        row("no part of a word without --fuzzy", false, "memoed", "", false, "", 0);
        row("the best result with --fuzzy", false, "memoed", "", true, "second", 2);
        row("--guide restricts", false, "DBEDIT", "second", false, "second", 1);
        row("file name only", false, "DBEDIT", "SECOND.NG", false, "second", 1);
        row("nothing found", false, "zqxj", "", true, "", 0);
        row("not in that guide", false, "ONLYHERE", "first.ng", false, "", 0);
        row("no such guide", false, "DBEDIT", "third.ng", false, "", 0);
    }
    void answersInTheRunningFrame() {
        QFETCH(bool, secondFirst);
        QFETCH(QString, word);
        QFETCH(QString, guide);
        QFETCH(bool, fuzzy);
        QFETCH(QString, found);
        QFETCH(int, line);
        QFETCH(QString, selected);
        Application app;
        const std::string one = m_fixture->path("one");
        const std::string two = m_fixture->path("two");
        setLibraryFolders(app.settings(),
                          secondFirst ? std::vector{two, one} : std::vector{one, two});
        QVERIFY(app.start({QString::fromStdString(m_first), "", "T"}));
        QTRY_VERIFY_WITH_TIMEOUT(app.quickFindIndex() != nullptr, 10000);
        QVERIFY(app.frame()->isMinimized());
        const int views = static_cast<int>(viewWidgets(app).size());
        const int beeps = kit::beepCount();
        if (guide == "second") guide = QString::fromStdString(m_second);

        const Outcome looked = app.lookUp({word, guide, fuzzy});
        if (found.isEmpty()) {
            QVERIFY(!looked);
            QCOMPARE(looked.failure().status, 1);
            QCOMPARE(kit::beepCount(), beeps + 1);
            QVERIFY(std::filesystem::equivalent(app.guide().path(), m_first));
            QCOMPARE(static_cast<int>(viewWidgets(app).size()), views);
            QVERIFY(app.frame()->isMinimized());
        } else {
            QVERIFY(looked);
            QCOMPARE(kit::beepCount(), beeps);
            QVERIFY(std::filesystem::equivalent(app.guide().path(),
                                                found == "first" ? m_first : m_second));
            if (line > 0) {
                QVERIFY(listAt(app, 0));
                QCOMPARE(listAt(app, 0)->current(), line);
            } else {
                QVERIFY(textAt(app, 0));
                QCOMPARE(textAt(app, 0)->view()->textCursor().selectedText(), selected);
            }
            QVERIFY(!app.frame()->isMinimized());
        }
        shutDown(app);
    }

    // Asked before the first index has been built, the library is read for the answer.
    void answersBeforeTheIndexIsThere() {
        Application app;
        setLibraryFolders(app.settings(), {m_fixture->path("one"), m_fixture->path("two")});
        QVERIFY(app.start({QString::fromStdString(m_first)}));
        QVERIFY(!app.quickFindIndex());
        QVERIFY(app.lookUp({"MEMOEDIT", "", false}));
        QVERIFY(std::filesystem::equivalent(app.guide().path(), m_second));
        QVERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), 2);
        shutDown(app);
    }

    // Look-ups in a guide named by its path read it once, and again when its file has changed.
    void aChangedGuideIsReadAgain() {
        Application app;
        QVERIFY(app.start({QString::fromStdString(m_first)}));
        const QString second = QString::fromStdString(m_second);
        QVERIFY(app.lookUp({"MEMOEDIT", second, false}));
        QVERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), 2);

        QVERIFY(app.openGuide(QString::fromStdString(m_first)));
        GuideWriter changed;
        changed.title = "Second, changed";
        const int list = changed.addShort({{"FIRST  a line before", Target::none()},
                                           {"NEXT  and another", Target::none()},
                                           {"AND  one more", Target::none()},
                                           {"MEMOEDIT()  edit a memo", Target::none()}});
        changed.addMenu({"Other", {{"List", Target::to(list)}}, {}, {}});
        m_fixture->write("two/second.ng", changed.build());
        QVERIFY(app.lookUp({"MEMOEDIT", second, false}));
        QVERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), 4);
        shutDown(app);
    }

    // A guide named by its path is looked up in its own code page: the guessed one, then the one
    // chosen for it.
    void aGuideIsLookedUpInItsOwnCodePage() {
        GuideWriter russian;
        russian.title = inCodePage(u"Справка", 866);
        const int list =
            russian.addShort({{inCodePage(u"Файл  не найден", 866), Target::none()},
                              {inCodePage(u"Справки  на диске", 866), Target::none()}});
        russian.addMenu({inCodePage(u"Меню", 866), {{"List", Target::to(list)}}, {}, {}});
        const QString path = QString::fromStdString(m_fixture->write("two/ru.ng", russian.build()));
        Application app;
        QVERIFY(app.start({QString::fromStdString(m_first)}));
        QVERIFY(app.lookUp({QStringLiteral("Справки"), path, false}));
        QVERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), 2);

        // A code page chosen for the unchanged file is read in at the next look-up, and so is
        // the guess once the choice is forgotten.
        const std::string bytes = kit::fileNameBytes(path);
        app.settings().setGuideCodePage(bytes, 437);
        QCOMPARE(app.settings().storedGuideCodePage(bytes), std::optional<int>(437));
        QVERIFY(!app.lookUp({QStringLiteral("Справки"), path, false}));
        app.settings().forgetGuideCodePage(bytes);
        QVERIFY(app.openGuide(QString::fromStdString(m_first)));
        QVERIFY(app.lookUp({QStringLiteral("Справки"), path, false}));
        QVERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), 2);
        shutDown(app);
    }

    // A fresh start opens the answer's guide at once, and shows the answer with the frame.
    void aFreshStartOpensTheAnswersGuide() {
        {
            // This application only stores the folders. It is destroyed at the end of the block,
            // before the one under test reads the settings.
            Application app;
            setLibraryFolders(app.settings(), {m_fixture->path("one"), m_fixture->path("two")});
        }
        Application app;
        QVERIFY(app.start({"quillo:lookup?text=memoedit"}));
        QVERIFY(std::filesystem::equivalent(app.guide().path(), m_second));
        // start() has opened the guide, but the answer's window comes only once events are
        // handled, hence the wait that follows.
        QVERIFY(viewWidgets(app).isEmpty());
        QTRY_VERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), 2);
        QVERIFY(!app.frame()->isMinimized());
        // The index the answer came from serves quick find at once.
        QVERIFY(app.quickFindIndex());
        shutDown(app);
    }

    // A guide named by its file name that is in the current folder is that file, as the running
    // Quillo takes it from its caller's folder, even when the library does not hold it.
    void aFreshStartTakesAGuideFromTheCurrentFolder() {
        {
            Application app;
            // The folder "two" is left out, so second.ng can only be found through the current
            // folder.
            setLibraryFolders(app.settings(), {m_fixture->path("one")});
        }
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(m_fixture->path("two"))));
        Application app;
        // The result is kept and checked later. The current folder belongs to the whole process,
        // and a check that failed here would leave it changed for the tests that follow.
        const bool started = app.start({"--lookup", "MEMOEDIT", "--guide", "second.ng"});
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(started);
        QVERIFY(std::filesystem::equivalent(app.guide().path(), m_second));
        QTRY_VERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), 2);
        shutDown(app);
    }

    // A fresh Quillo that finds nothing, or is given a malformed link, says why and ends with
    // status 1 (2 for a malformed link); with no folder stored, the library is the folder of the
    // guide opened last.
    void aFreshStartThatFindsNothingEnds_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("beeps");
        QTest::addColumn<int>("status"); // 2: the command line itself is malformed
        QTest::newRow("nothing found")
            << QStringList{"--lookup", "zqxj"} << "quillo: nothing found for \"zqxj\"" << true << 1;
        QTest::newRow("not in the last guide's folder")
            << QStringList{"--lookup", "MEMOEDIT"} << "nothing found for \"MEMOEDIT\"" << true << 1;
        QTest::newRow("unknown guide")
            << QStringList{"--lookup", "DBEDIT", "--guide", "second.ng"}
            << "quillo: second.ng: no guide of this name in the library" << true << 1;
        // Qt's own options are Qt's only where an option of Quillo's does not take them.
        QTest::newRow("a word like a Qt option")
            << QStringList{"--lookup", "-reverse"} << "quillo: nothing found for \"-reverse\""
            << true << 1;
        QTest::newRow("a Qt option's value after a word")
            << QStringList{"--lookup", "-platform", "minimal"}
            << "quillo: unexpected argument: minimal" << false << 2;
        QTest::newRow("malformed link") << QStringList{"quillo:lookup?text=%"}
                                        << "quillo: not a valid quillo: link" << false << 2;
    }
    void aFreshStartThatFindsNothingEnds() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        QFETCH(bool, beeps);
        QFETCH(int, status);
        {
            Application app;
            app.settings().setText(kLastFileName, m_first);
        }
        const int before = kit::beepCount();
        {
            Application app;
            QVERIFY(!app.start(args));
            QCOMPARE(kit::beepCount(), before + (beeps ? 1 : 0));
            QVERIFY(!app.frame());
        }
        QProcess quillo;
        quillo.start(QUILLO_BIN, args);
        QVERIFY(quillo.waitForFinished(20000));
        QCOMPARE(quillo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quillo.exitCode(), status);
        const QString err = QString::fromLocal8Bit(quillo.readAllStandardError());
        QVERIFY2(err.contains(error), qPrintable(err));
    }

    // The launcher hands guides over as URLs: a file: URL opens its guide.
    void aGuideGivenAsAFileUrlOpens() {
        Application app;
        QVERIFY(app.start({QUrl::fromLocalFile(QString::fromStdString(m_second)).toString()}));
        QVERIFY(std::filesystem::equivalent(app.guide().path(), m_second));
        shutDown(app);
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    // Full paths of one/first.ng and two/second.ng, written anew for each test.
    std::string m_first, m_second;
};

QTEST_MAIN(LookUpTest)
#include "look_up_test.moc"
