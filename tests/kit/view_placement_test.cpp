// Where a new view window goes: beside the one it was opened from, wholly inside the area.
#include "kit/view_placement.h"

#include <QTest>

using namespace quillo::kit;

class ViewPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void placedBesideTheWindowItWasOpenedFrom_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QRect>("from");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QPoint>("corner");
        const QSize area(1000, 600);
        // The window starts at the right edge of `from`, 0 + 400, and keeps its top. It ends at
        // 800 of 1000.
        QTest::newRow("right") << area << QRect(0, 0, 400, 300) << QSize(400, 300) << true
                               << QPoint(400, 0);
        // Keeping the top at 400 would end the window at 700 of 600, so it moves up to 600 - 300 =
        // 300.
        QTest::newRow("right, moved up to fit")
            << area << QRect(100, 400, 400, 200) << QSize(300, 300) << true << QPoint(500, 300);
        QTest::newRow("below") << area << QRect(500, 0, 400, 250) << QSize(300, 300) << true
                               << QPoint(500, 250);
        // Nothing is left on the right (700 + 300 = 1000). Below, a left edge of 700 would end at
        // 1200, so it becomes 1000 - 500 = 500.
        QTest::newRow("below, moved left to fit")
            << area << QRect(700, 0, 300, 250) << QSize(500, 300) << true << QPoint(500, 250);
        QTest::newRow("left") << area << QRect(600, 100, 400, 500) << QSize(500, 300) << true
                              << QPoint(100, 100);
        QTest::newRow("above") << area << QRect(0, 400, 1000, 200) << QSize(500, 300) << true
                               << QPoint(0, 100);
        // Each side has 100 free, too little for a window of 500 by 300.
        QTest::newRow("no room") << area << QRect(100, 100, 800, 400) << QSize(500, 300) << false
                                 << QPoint();
        QTest::newRow("larger than the area")
            << QSize(300, 200) << QRect(0, 0, 100, 100) << QSize(320, 200) << false << QPoint();
    }
    void placedBesideTheWindowItWasOpenedFrom() {
        QFETCH(QSize, area);
        QFETCH(QRect, from);
        QFETCH(QSize, size);
        QFETCH(bool, placed);
        QFETCH(QPoint, corner);
        const auto found = placeBeside(area, from, size);
        QCOMPARE(found.has_value(), placed);
        // Rows without a place end here, so their empty corner is never compared.
        if (!found) return;
        QCOMPARE(*found, corner);
        const QRect window(*found, size);
        QVERIFY(QRect(QPoint(0, 0), area).contains(window));
        // Windows that only touch do not intersect: in the first row `from` covers the columns 0
        // to 399 and the new window begins at 400.
        QVERIFY(!window.intersects(from));
    }
};

QTEST_MAIN(ViewPlacementTest)
#include "view_placement_test.moc"
