// The frame on a first start, sized for the screen; a stored position used as it is; a new view
// window placed beside the one it was opened from.
#include "app/first_start.h"
#include "app_fixture.h"

#include <QMdiSubWindow>
#include <QTest>

using namespace quillo;
using namespace quillo::testing;

class FirstStartTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        m_guide = fixtureGuide();
        m_path = QString::fromStdString(m_fixture->write("guide.ng", m_guide.writer.build()));
    }
    void cleanup() { m_fixture.reset(); }

    void frameTakesItsShareOfTheScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QString>("position");
        // 640 x 480 gives the frame the old default gave on it: 544 x 288 pixels.
        QTest::newRow("small") << QRect(0, 0, 640, 480) << QRect(48, 96, 544, 288)
                               << "Top=6 Left=6 Bottom=24 Right=74";
        QTest::newRow("large") << QRect(0, 0, 3840, 2160) << QRect(288, 432, 3264, 1296)
                               << "Top=27 Left=36 Bottom=108 Right=444";
        QTest::newRow("beside a panel on a second screen")
            << QRect(1920, 40, 1920, 1040) << QRect(2064, 248, 1632, 624)
            << "Top=16 Left=258 Bottom=55 Right=462";
    }
    void frameTakesItsShareOfTheScreen() {
        QFETCH(QRect, available);
        QFETCH(QRect, frame);
        QFETCH(QString, position);
        QCOMPARE(firstStartFrame(available), frame);
        m_fixture->writeSettings("[Misc.]\nBrush=WOOD\n");
        Settings settings(m_fixture->path("config/quillo/QUILLO.INI"));
        storeFirstStartPosition(settings, available);
        QStringList stored;
        for (const SettingKey& key : {kPositionTop, kPositionLeft, kPositionBottom, kPositionRight})
            stored << QStringLiteral("%1=%2")
                          .arg(QString::fromLatin1(key.key.data(), int(key.key.size())))
                          .arg(settings.integer(key));
        QCOMPARE(stored.join(' '), position);
        // From then on the stored position is the frame's, whatever the screen.
        storeFirstStartPosition(settings, QRect(0, 0, 100, 100));
        QCOMPARE(settings.integer(kPositionTop), position.section(' ', 0, 0).mid(4).toInt());
    }

    // A stored position is used exactly; one that lacks a key is no position yet.
    void aStoredPositionIsKept_data() {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("stored") << "Top=5\nLeft=10\nBottom=30\nRight=90\n"
                                << QRect(80, 80, 640, 400);
        QTest::newRow("keys in any case") << "top=1\nleft=3\nbottom=31\nright=83\n"
                                          << QRect(24, 16, 640, 480);
    }
    void aStoredPositionIsKept() {
        QFETCH(QString, position);
        QFETCH(QRect, frame);
        m_fixture->writeSettings("[Position]\n" + position);
        Application app;
        QVERIFY(app.start({m_path}));
        QCOMPARE(app.frame()->geometry(), frame);
        shutDown(app);
        QVERIFY(m_fixture->settingsText().startsWith("[Position]\n" + position));
    }

    void aPartOfAPositionIsNoPosition() {
        m_fixture->writeSettings("[Position]\nTop=5\nLeft=10\nBottom=30\n");
        Application app;
        QVERIFY(app.start({m_path}));
        shutDown(app);
        const QString ini = m_fixture->settingsText();
        for (const QString& line : firstStartPositionLines())
            QVERIFY2(ini.contains(line), qPrintable(ini));
    }

    // Where the frame has room, a new view lies wholly inside it and beside the one it was
    // opened from, even where the least covering place would be over that one.
    void aNewWindowStandsBesideTheOneItWasOpenedFrom() {
        m_fixture->writeSettings("[Position]\nTop=0\nLeft=0\nBottom=70\nRight=220\n");
        Application app;
        QVERIFY(app.start({m_path}));
        menuAction(app, "item1_2")->trigger();
        ListWindow* list = listAt(app, 0);
        QVERIFY(list);
        auto* from = qobject_cast<QMdiSubWindow*>(list->parentWidget());
        const QSize areaSize = app.frame()->mdiArea()->viewport()->size();
        // Texts two deep fill the rest of the area, below the list and to its right: covering
        // the list would cover the least.
        for (const char* item : {"item1_3", "item1_3", "item2_1", "item2_1"}) {
            menuAction(app, item)->trigger();
            const bool below = item == std::string_view("item1_3");
            textAt(app, 0)->parentWidget()->setGeometry(
                below ? QRect(0, 200, 320, areaSize.height() - 200)
                      : QRect(320, 0, areaSize.width() - 320, areaSize.height()));
        }
        app.frame()->mdiArea()->setActiveSubWindow(from);
        from->setGeometry(0, 0, 320, 200);
        QTest::keyClick(list->browse(), Qt::Key_Return);
        TextWindow* text = textAt(app, 0);
        QVERIFY(text);
        const QRect opened = text->parentWidget()->geometry();
        const QRect area(QPoint(0, 0), app.frame()->mdiArea()->viewport()->size());
        QVERIFY2(area.contains(opened), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                       .arg(opened.x())
                                                       .arg(opened.y())
                                                       .arg(opened.width())
                                                       .arg(opened.height())
                                                       .arg(area.width())
                                                       .arg(area.height())));
        QVERIFY(!opened.intersects(from->geometry()));
        shutDown(app);
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    FixtureGuide m_guide;
    QString m_path;
};

QTEST_MAIN(FirstStartTest)
#include "first_start_test.moc"
