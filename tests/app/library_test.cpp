// The guide library of the run: read in the background once the first frame is shown, from the
// open guide's folder while no folder is stored (subfolders and guides of any name included),
// from the stored folders once there are some, and told by guidesChanged().
#include "app_fixture.h"
#include "settings/library_folders.h"

#include <QSignalSpy>
#include <QTest>

#include <filesystem>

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
