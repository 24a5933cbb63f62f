// Looking a word up in the library: the arguments and links that ask for it, the entry that
// answers it in a running Quillo, and a fresh Quillo started for it.
#include "app_fixture.h"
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
    const int list = w.addShort({{"DBEDITOR   another", Target::none()},
                                 {"ACHOICE()  choose", Target::none()},
                                 {"DBEDIT()   Browse records", Target::to(text)}});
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

    void parsesOptionsAndLinks_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("error"); // a part of the message; empty: none
        const auto row = [](const char* name, const QStringList& args, bool asked,
                            const QString& word, const QString& guide, const QString& error) {
            QTest::newRow(name) << args << asked << word << guide << error;
        };
        row("nothing", {}, false, "", "", "");
        row("a guide", {"clipper.ng"}, false, "", "", "");
        row("the look-up service", {"clipper.ng", "DBEDIT", "T", "T"}, false, "", "", "");
        row("--lookup", {"--lookup", "DBEDIT"}, true, "DBEDIT", "", "");
        row("--lookup --guide", {"--lookup", "DBEDIT", "--guide", "clipper.ng"}, true, "DBEDIT",
            "clipper.ng", "");
        row("--guide --lookup", {"--guide", "/g/c.ng", "--lookup", " x "}, true, "x", "/g/c.ng",
            "");
        row("no word", {"--lookup"}, false, "", "", "--lookup needs a word to look up");
        row("blank word", {"--lookup", "  "}, false, "", "", "--lookup needs a word");
        row("no guide", {"--lookup", "a", "--guide"}, false, "", "", "--guide needs a guide");
        row("--guide alone", {"--guide", "c.ng"}, false, "", "", "--lookup needs a word");
        row("more", {"--lookup", "a", "b"}, false, "", "", "unexpected argument: b");
        row("link", {"quillo:lookup?text=DBEDIT&guide=clipper.ng"}, true, "DBEDIT", "clipper.ng",
            "");
        row("keys in any order, unknown ones", {"quillo:lookup?x=1&guide=c.ng&&text=DBEDIT"}, true,
            "DBEDIT", "c.ng", "");
        row("'+' and //", {"QUILLO://lookup/?text=set+color"}, true, "set color", "", "");
        row("percent-decoded", {"quillo:lookup?text=%40...SAY%2Bx&guide=%2Fg%2Fc%20d.ng"}, true,
            "@...SAY+x", "/g/c d.ng", "");
        row("UTF-8", {"quillo:lookup?text=caf%C3%A9#top"}, true, "caf\u00e9", "", "");
        row("'%' at the end", {"quillo:lookup?text=50%"}, false, "", "",
            "not a valid quillo: link: quillo:lookup?text=50%");
        row("'%' and no digits", {"quillo:lookup?text=%zz"}, false, "", "", "not a valid");
        row("not UTF-8", {"quillo:lookup?text=%FF"}, false, "", "", "not a valid");
        row("no action", {"quillo:"}, false, "", "", "not a valid");
        row("unknown action", {"quillo:open?text=x"}, false, "", "",
            "unknown action \"open\" in quillo:open?text=x");
        row("no text", {"quillo:lookup"}, false, "", "", "the link names no text");
        row("guide only", {"quillo:lookup?guide=c.ng&text="}, false, "", "",
            "the link names no text");
        row("link and more", {"quillo:lookup?text=x", "y"}, false, "", "",
            "unexpected argument: y");
    }
    void parsesOptionsAndLinks() {
        QFETCH(QStringList, args);
        QFETCH(bool, asked);
        QFETCH(QString, word);
        QFETCH(QString, guide);
        QFETCH(QString, error);
        const LookUpParse parse = parseLookUp(args);
        QCOMPARE(parse.request.has_value(), asked);
        if (asked) {
            QCOMPARE(parse.request->word, word);
            QCOMPARE(parse.request->guide, guide);
        }
        QVERIFY2(error.isEmpty() ? parse.error.isEmpty() : parse.error.contains(error),
                 qPrintable(parse.error));
    }

    // In a running Quillo, minimised, with the first guide open.
    void answersInTheRunningFrame_data() {
        QTest::addColumn<bool>("secondFirst"); // the folders' order
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("guide"); // "" or a file name; "second": its path
        QTest::addColumn<QString>("found"); // the guide shown, "" when nothing is found
        QTest::addColumn<int>("line");      // the list's current line; 0: a text
        QTest::newRow("first word beats the best result") << false << "dbedit"
                                                          << ""
                                                          << "first" << 3;
        QTest::newRow("folder order decides") << true << "DBEDIT"
                                              << ""
                                              << "second" << 1;
        QTest::newRow("a menu prompt") << true << "COMMANDS"
                                       << ""
                                       << "first" << 0;
        QTest::newRow("best result, another guide") << false << "memoed"
                                                    << ""
                                                    << "second" << 2;
        QTest::newRow("--guide restricts") << false << "DBEDIT"
                                           << "second"
                                           << "second" << 1;
        QTest::newRow("file name only") << false << "DBEDIT"
                                        << "SECOND.NG"
                                        << "second" << 1;
        QTest::newRow("nothing found") << false << "zqxj"
                                       << ""
                                       << "" << 0;
        QTest::newRow("not in that guide") << false << "ONLYHERE"
                                           << "first.ng"
                                           << "" << 0;
        QTest::newRow("no such guide") << false << "DBEDIT"
                                       << "third.ng"
                                       << "" << 0;
    }
    void answersInTheRunningFrame() {
        QFETCH(bool, secondFirst);
        QFETCH(QString, word);
        QFETCH(QString, guide);
        QFETCH(QString, found);
        QFETCH(int, line);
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

        const int status = app.lookUp({word, guide});
        if (found.isEmpty()) {
            QCOMPARE(status, 1);
            QCOMPARE(kit::beepCount(), beeps + 1);
            QVERIFY(std::filesystem::equivalent(app.guide().path(), m_first));
            QCOMPARE(static_cast<int>(viewWidgets(app).size()), views);
            QVERIFY(app.frame()->isMinimized());
        } else {
            QCOMPARE(status, 0);
            QCOMPARE(kit::beepCount(), beeps);
            QVERIFY(std::filesystem::equivalent(app.guide().path(),
                                                found == "first" ? m_first : m_second));
            if (line > 0) {
                QVERIFY(listAt(app, 0));
                QCOMPARE(listAt(app, 0)->current(), line);
            } else {
                QVERIFY(textAt(app, 0));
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
        QCOMPARE(app.lookUp({"MEMOEDIT", ""}), 0);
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
        QCOMPARE(app.lookUp({"MEMOEDIT", second}), 0);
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
        QCOMPARE(app.lookUp({"MEMOEDIT", second}), 0);
        QVERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), 4);
        shutDown(app);
    }

    // A guide named by its path is looked up in its own code page: here the guessed one.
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
        QCOMPARE(app.lookUp({QStringLiteral("Справки"), path}), 0);
        QVERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), 2);
        shutDown(app);
    }

    // A fresh start opens the answer's guide at once, and shows the answer with the frame.
    void aFreshStartOpensTheAnswersGuide() {
        {
            Application app;
            setLibraryFolders(app.settings(), {m_fixture->path("one"), m_fixture->path("two")});
        }
        Application app;
        QVERIFY(app.start({"quillo:lookup?text=memoedit"}));
        QVERIFY(std::filesystem::equivalent(app.guide().path(), m_second));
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
            setLibraryFolders(app.settings(), {m_fixture->path("one")});
        }
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(m_fixture->path("two"))));
        Application app;
        const bool started = app.start({"--lookup", "MEMOEDIT", "--guide", "second.ng"});
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(started);
        QVERIFY(std::filesystem::equivalent(app.guide().path(), m_second));
        QTRY_VERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), 2);
        shutDown(app);
    }

    // A fresh Quillo that finds nothing, or is given a malformed link, says why and ends with
    // status 1; with no folder stored, the library is the folder of the guide opened last.
    void aFreshStartThatFindsNothingEnds_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("beeps");
        QTest::newRow("nothing found")
            << QStringList{"--lookup", "zqxj"} << "quillo: nothing found for \"zqxj\"" << true;
        QTest::newRow("not in the last guide's folder")
            << QStringList{"--lookup", "MEMOEDIT"} << "nothing found for \"MEMOEDIT\"" << true;
        QTest::newRow("unknown guide")
            << QStringList{"--lookup", "DBEDIT", "--guide", "second.ng"}
            << "quillo: second.ng: no guide of this name in the library" << true;
        QTest::newRow("malformed link")
            << QStringList{"quillo:lookup?text=%"} << "quillo: not a valid quillo: link" << false;
    }
    void aFreshStartThatFindsNothingEnds() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        QFETCH(bool, beeps);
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
        QCOMPARE(quillo.exitCode(), 1);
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
    std::string m_first, m_second;
};

QTEST_MAIN(LookUpTest)
#include "look_up_test.moc"
