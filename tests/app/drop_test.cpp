// Files dropped on the frame: a guide opens as one chosen in the open-guide dialog, other drops
// are refused or reported as a guide chosen there would be.
#include "app_fixture.h"
#include "kit/mdi_frame.h"
#include "views/text_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>

using namespace quillo;
using namespace quillo::testing;

namespace {

/// Drags `urls` over `target` and drops them there, as a file manager would; whether the drag
/// was accepted.
bool dragAndDrop(QWidget* target, const QList<QUrl>& urls, const QString& text = {}) {
    // The events hold only a pointer to this data, so it has to outlive both of them.
    QMimeData data;
    // An empty list or text is not set at all, so the formats on offer are just those the caller
    // asked for; the "text" row thus carries no URLs.
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Delivery is synchronous, so the answer can be read at once. Qt offers a drag enter to the
    // target and then to its parents until one accepts, and sends the drop to that one.
    QApplication::sendEvent(target, &enter);
    // A refused enter ends the drag: no drop follows it, as with a real drag.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The guide opens once the drop has ended.
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

} // namespace

// Each test runs against a started Application that has the fixture guide open, so an unchanged
// frame title shows that a drop opened nothing.
class DropTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row as well, so each row starts with fresh settings, an
    // empty message list and the first guide open.
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        m_first =
            QString::fromStdString(m_fixture->write("guide.ng", fixtureGuide().writer.build()));
        // One writer builds both guides. Only the title changes between the builds, and it is what
        // tells them apart in the frame title.
        GuideWriter w;
        w.title = "Dropped";
        w.addLong({"dropped guide text"});
        m_dropped = QString::fromStdString(m_fixture->write("dropped.ng", w.build()));
        w.title = "Third";
        m_third = QString::fromStdString(m_fixture->write("third.ng", w.build()));
        m_bad = QString::fromStdString(m_fixture->write("notes.ng", {'N', 'O', 'T', 'E'}));
        m_app = std::make_unique<Application>();
        QVERIFY(m_app->start({m_first}));
    }
    // Undoes init() in reverse: the application is shut down and destroyed before the fixture
    // whose files it opened.
    void cleanup() {
        shutDown(*m_app);
        m_app.reset();
        m_fixture.reset();
    }

    // The title "Fixture Guide" also marks the rows in which no other guide may open. `message` is
    // a name from the file map in the test, or empty when no message is expected.
    void dropsOpenTheFirstLocalFile_data() {
        // Names stand for files of the fixture: dropped, third, bad (not a guide), dir (a folder).
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString fixture = QStringLiteral("Fixture Guide");
        QTest::newRow("a guide") << QStringList{"dropped"} << "" << true << "Dropped"
                                 << "";
        QTest::newRow("several: the first")
            << QStringList{"dropped", "third"} << "" << true << "Dropped"
            << "";
        QTest::newRow("first local one")
            << QStringList{"https://example.org/a.ng", "third"} << "" << true << "Third"
            << "";
        // Accepted although it is no guide: the file exists, so the drag is taken, and the failure
        // shows only on opening, as a message with the title unchanged.
        QTest::newRow("not a guide") << QStringList{"bad"} << "" << true << fixture << "bad";
        QTest::newRow("web address")
            << QStringList{"https://example.org/a.ng"} << "" << false << fixture << "";
        QTest::newRow("folder") << QStringList{"dir"} << "" << false << fixture << "";
        QTest::newRow("missing file") << QStringList{"gone"} << "" << false << fixture << "";
        QTest::newRow("text") << QStringList{} << "dropped.ng" << false << fixture << "";
    }
    void dropsOpenTheFirstLocalFile() {
        QFETCH(QStringList, urls);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // Turns the names in the rows into paths, which are known only once init() has run. "gone"
        // is given a path but never written.
        const std::map<QString, QString> files{
            {"dropped", m_dropped},
            {"third", m_third},
            {"bad", m_bad},
            {"dir", QString::fromStdString(m_fixture->path(""))},
            {"gone", QString::fromStdString(m_fixture->path("gone.ng"))}};
        QList<QUrl> list;
        // A name outside the map is parsed as a URL, which is how the web address stays a
        // non-local one.
        for (const QString& u : urls)
            list << (files.count(u) ? QUrl::fromLocalFile(files.at(u)) : QUrl(u));
        QCOMPARE(dragAndDrop(m_app->frame(), list, text), accepted);
        QCOMPARE(m_app->frame()->windowTitle(), "Quillo 2.1c - [" + title + "]");
        const QString ini = m_fixture->settingsText();
        if (title == "Fixture Guide") {
            // Neither guide may have become the first recent entry.
            QVERIFY(!ini.contains("1=" + m_dropped) && !ini.contains("1=" + m_third));
        } else {
            // Recorded as a guide chosen in the dialog: the last one opened, first of the recent
            // list.
            const QString path = title == "Dropped" ? m_dropped : m_third;
            QVERIFY(ini.contains("Name=" + path));
            QCOMPARE(menuAction(*m_app, "recent1")->text(), "&1 " + path);
        }
        if (message.isEmpty()) {
            QVERIFY(m_fixture->messages.empty());
        } else {
            QCOMPARE(m_fixture->messages.size(), std::size_t{1});
            QCOMPARE(m_fixture->messages.back().kind, kit::MessageKind::Warning);
            // `message` serves as a key here: "bad" becomes the path of notes.ng, which starts the
            // expected text.
            QCOMPARE(m_fixture->messages.back().text,
                     files.at(message) + "\r\nis not a valid NG file");
        }
    }

    // The drop goes to the viewport, the innermost widget under the mouse in a scrolling view, and
    // the title shows that the frame handled it.
    void aDropOnAViewReachesTheFrame() {
        menuAction(*m_app, "item1_1")->trigger();
        QPointer<TextWindow> text = qobject_cast<TextWindow*>(viewWidgets(*m_app).value(0));
        QVERIFY(text);
        QVERIFY(dragAndDrop(text->view()->viewport(), {QUrl::fromLocalFile(m_dropped)}));
        QCOMPARE(m_app->frame()->windowTitle(), QStringLiteral("Quillo 2.1c - [Dropped]"));
        // Its windows closed with the guide they showed.
        QTRY_VERIFY(text.isNull());
    }

    // The drop is accepted, yet it only asks the run to stop and leaves the open guide alone.
    // begin() and end() are called by hand, so no real search is needed; dragAndDrop() has
    // processed events before the title is read, so an opening put off until after the drop would
    // show.
    void aDropDuringAGlobalSearchStopsIt() {
        m_app->searchRun().begin();
        QVERIFY(dragAndDrop(m_app->frame(), {QUrl::fromLocalFile(m_dropped)}));
        QVERIFY(m_app->searchRun().stopRequested());
        QCOMPARE(m_app->frame()->windowTitle(), QStringLiteral("Quillo 2.1c - [Fixture Guide]"));
        m_app->searchRun().end();
    }

    // Calls the helper directly: no data and data without URLs both give an empty name. In the
    // list, the missing file is passed over and m_third wins over m_dropped by its order.
    void droppedFileNamesOnlyLocalFiles() {
        QMimeData data;
        QCOMPARE(kit::droppedFile(nullptr), QString());
        QCOMPARE(kit::droppedFile(&data), QString());
        data.setUrls({QUrl("file:///nonexistent/x.ng"), QUrl::fromLocalFile(m_third),
                      QUrl::fromLocalFile(m_dropped)});
        QCOMPARE(kit::droppedFile(&data), m_third);
    }

private:
    // Members are destroyed in reverse order, so the application goes before the fixture here too.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<Application> m_app;
    QString m_first, m_dropped, m_third, m_bad;
};

QTEST_MAIN(DropTest)
#include "drop_test.moc"
