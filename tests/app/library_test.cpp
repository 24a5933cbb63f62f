// The guide library of the run: read in the background once the first frame is shown, from the
// open guide's folder while no folder is stored (subfolders and guides of any name included),
// from the stored folders once there are some, and told by guidesChanged().
#include "app_fixture.h"
#include "guide/oem.h"
#include "settings/library_folders.h"
#include "support/code_page_text.h"

#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <map>

using namespace quillo;
using namespace quillo::testing;

namespace {

std::vector<std::uint8_t> guideTitled(const std::string& title) {
    GuideWriter w;
    w.title = title;
    w.addLong({"text of " + title});
    return w.build();
}

/// Each guide of the library as "title@path".
QStringList listed(const Library& library) {
    QStringList out;
    for (const LibraryGuide& guide : library.guides())
        out << QString::fromStdU16String(guide.title) + "@" + QString::fromStdString(guide.path);
    return out;
}

} // namespace

class LibraryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        std::filesystem::create_directories(m_fixture->path("guides/sub"));
        std::filesystem::create_directories(m_fixture->path("elsewhere"));
        m_open = m_fixture->write("guides/open.ng", guideTitled("Open"));
        m_fixture->write("guides/sub/inner.ng", guideTitled("Inner"));
        m_fixture->write("guides/notes.txt", guideTitled("Named otherwise"));
        m_fixture->write("guides/readme.ng",
                         {'n', 'o', 't', ' ', 'a', ' ', 'g', 'u', 'i', 'd', 'e'});
        m_other = m_fixture->write("elsewhere/other.ng", guideTitled("Other"));
    }
    void cleanup() { m_fixture.reset(); }

    void theOpenGuidesFolderIsTheLibraryUntilFoldersAreStored() {
        Application app;
        QSignalSpy changed(&app.library(), &Library::guidesChanged);
        QVERIFY(app.start({QString::fromStdString(m_open)}));
        // Nothing is read before the first frame is shown.
        QVERIFY(!app.library().isReading());
        QVERIFY(app.library().guides().empty());
        QCOMPARE(app.library().folders(), std::vector<std::string>{m_fixture->path("guides")});

        const QString guides = QString::fromStdString(m_fixture->path("guides"));
        const QStringList inGuideFolder = {"Named otherwise@" + guides + "/notes.txt",
                                           "Open@" + guides + "/open.ng",
                                           "Inner@" + guides + "/sub/inner.ng"};
        QTRY_COMPARE(listed(app.library()), inGuideFolder);
        QVERIFY(!app.library().isReading());
        QCOMPARE(changed.count(), 1);

        // Stored folders replace the guide's folder.
        const QString elsewhere = QString::fromStdString(m_fixture->path("elsewhere"));
        setLibraryFolders(app.settings(), {m_fixture->path("elsewhere")});
        QVERIFY(app.library().isReading());
        QCOMPARE(app.library().folders(), std::vector<std::string>{m_fixture->path("elsewhere")});
        QTRY_COMPARE(listed(app.library()), QStringList{"Other@" + elsewhere + "/other.ng"});
        QCOMPARE(changed.count(), 2);

        // A guide opened from elsewhere does not change stored folders.
        QVERIFY(app.openGuide(QString::fromStdString(m_other)));
        QTRY_VERIFY(!app.library().isReading());
        QCOMPARE(listed(app.library()), QStringList{"Other@" + elsewhere + "/other.ng"});

        // Without stored folders the open guide's folder is the library again.
        setLibraryFolders(app.settings(), {});
        QTRY_COMPARE(listed(app.library()), QStringList{"Other@" + elsewhere + "/other.ng"});
        QVERIFY(app.openGuide(QString::fromStdString(m_open)));
        QTRY_COMPARE(listed(app.library()), inGuideFolder);
        QCOMPARE(changed.count(), 3);
        shutDown(app);
    }

    // Each guide's title is read in its own code page: the one stored for it, else the guess.
    void titlesAreInEachGuidesOwnCodePage() {
        std::filesystem::create_directories(m_fixture->path("foreign"));
        std::vector<std::string> paths;
        for (const ForeignGuide& guide : kThreeCodePages)
            paths.push_back(m_fixture->write("foreign/" + std::to_string(guide.codePage) + ".ng",
                                             guideInCodePage(guide.codePage,
                                                             inCodePage(guide.word, guide.codePage),
                                                             {std::u16string(guide.sentence)})));
        const std::string stored = m_fixture->write(
            "foreign/stored.ng", guideInCodePage(866, inCodePage(u"Привет", 866), {u"Привет"}));
        Application app;
        QVERIFY(app.start({QString::fromStdString(paths[0])}));
        app.settings().setGuideCodePage(stored, 437);
        app.library().refresh();
        QTRY_VERIFY(!app.library().isReading());
        // Listed by file name: 852, 865, 866, then the guide with a stored code page.
        std::map<std::string, QString> titleOf;
        for (std::size_t i = 0; i < kThreeCodePages.size(); ++i)
            titleOf[paths[i]] = QString::fromStdU16String(std::u16string(kThreeCodePages[i].word));
        titleOf[stored] =
            QString::fromStdU16String(oemToUnicode(inCodePage(u"Привет", 866), cp437()));
        QStringList expected;
        for (const auto& [path, title] : titleOf)
            expected << title + "@" + QString::fromStdString(path);
        QCOMPARE(listed(app.library()), expected);
        shutDown(app);
    }

    void aNewerRefreshSupersedesAnOlderOne() {
        Application app;
        QVERIFY(app.start({QString::fromStdString(m_open)}));
        QSignalSpy changed(&app.library(), &Library::guidesChanged);
        // Readings started one after the other: only the last one's result is taken.
        setLibraryFolders(app.settings(), {m_fixture->path("guides")});
        app.library().refresh();
        setLibraryFolders(app.settings(), {m_fixture->path("elsewhere")});
        QTRY_VERIFY(!app.library().isReading());
        QTest::qWait(50);
        QCOMPARE(listed(app.library()), QStringList{"Other@" + QString::fromStdString(m_other)});
        QCOMPARE(changed.count(), 1);
        shutDown(app);
    }

    void endingTheRunWhileItReadsLosesNothing() {
        Application app;
        QVERIFY(app.start({QString::fromStdString(m_open)}));
        app.library().refresh();
        QVERIFY(app.library().isReading());
        shutDown(app);
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    std::string m_open, m_other;
};

QTEST_MAIN(LibraryTest)
#include "library_test.moc"
