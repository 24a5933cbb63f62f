// Work held back until a window's first frame: it runs after the first paint, once, or after
// the patience when the window is not painted.
#include "kit/after_first_paint.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QWidget>

using namespace quillo::kit;

namespace {

/// Counts the paints of the widget it watches.
class PaintCount final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

class AfterFirstPaintTest : public QObject {
    Q_OBJECT

private slots:
    void runsOnceAfterTheFirstPaintOrThePatience_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("patienceMs");
        QTest::newRow("shown, long patience") << true << 60000;
        QTest::newRow("never shown") << false << 200;
    }
    void runsOnceAfterTheFirstPaintOrThePatience() {
        QFETCH(bool, shown);
        QFETCH(int, patienceMs);
        QWidget window;
        window.resize(100, 80);
        PaintCount count;
        window.installEventFilter(&count);
        QList<int> paintsSeen;
        QElapsedTimer clock;
        clock.start();
        runAfterFirstPaint(&window, patienceMs, [&] { paintsSeen << count.paints; });
        if (shown) window.show();
        QCoreApplication::processEvents();
        QVERIFY(paintsSeen.isEmpty() || shown);
        QTRY_COMPARE_WITH_TIMEOUT(paintsSeen.size(), 1, 5000);
        if (shown) {
            // After the first paint, long before the patience ran out.
            QVERIFY(paintsSeen[0] >= 1);
            QVERIFY(clock.elapsed() < patienceMs / 2);
        } else {
            QCOMPARE(paintsSeen[0], 0);
            QVERIFY(clock.elapsed() >= patienceMs);
        }
        // Once: neither later paints nor the patience run it again.
        window.show();
        window.update();
        QTest::qWait(shown ? 100 : patienceMs + 100);
        QCOMPARE(paintsSeen.size(), 1);
    }

    void nothingRunsWhenTheWindowGoesFirst() {
        bool ran = false;
        {
            QWidget window;
            runAfterFirstPaint(&window, 50, [&] { ran = true; });
        }
        QTest::qWait(150);
        QVERIFY(!ran);
    }
};

QTEST_MAIN(AfterFirstPaintTest)
#include "after_first_paint_test.moc"
