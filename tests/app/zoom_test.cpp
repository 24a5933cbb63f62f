// Zooming a view window's font from the keyboard: which keys, which window, the bounds, and the
// list re-laid out for the new font.
#include "app/zoom.h"
#include "app_fixture.h"
#include "kit/browse.h"
#include "views/list_window.h"
#include "views/text_window.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <cmath>

using namespace quillo;
using namespace quillo::testing;

namespace {

/// The size a font is given in: pixels when it has a pixel size, else points.
double fontSize(const QFont& font) {
    // pixelSize() is -1 for a font whose size was set in points.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

/// The size `steps` zoom steps make of `own`, as near as pixels allow.
bool isZoomed(const QFont& font, const QFont& own, int steps) {
    // Steps add up from the window's own size and are not compounded: with a step of 10 percent,
    // two steps would turn 20 into 24, not 24.2.
    const double wanted = fontSize(own) * (1.0 + steps * kZoomPercentStep / 100.0);
    // Pixel sizes are whole numbers, so rounding may put them off by up to half a pixel. Point
    // sizes can be fractions and have to match closely.
    return std::abs(fontSize(font) - wanted) <= (own.pixelSize() > 0 ? 0.5 : 0.01);
}

} // namespace

// Each test starts with a list and a text window open and the text in front. Their fonts are
// recorded before any zooming, as the measure for later sizes.
class ZoomTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        m_app = std::make_unique<Application>();
        QVERIFY(m_app->start(
            {QString::fromStdString(m_fixture->write("guide.ng", fixtureGuide().writer.build()))}));
        menuAction(*m_app, "item1_2")->trigger();
        menuAction(*m_app, "item1_1")->trigger();
        // The text was opened last and is therefore view 0, with the list behind it at 1. value()
        // gives null when there is no such view, and the check below catches that.
        m_list = qobject_cast<ListWindow*>(viewWidgets(*m_app).value(1));
        m_text = qobject_cast<TextWindow*>(viewWidgets(*m_app).value(0));
        QVERIFY(m_list && m_text);
        m_app->frame()->activateWindow();
        // Keyboard shortcuts are delivered only in an active window, so the key tests must not
        // start before the frame is one.
        QVERIFY(QTest::qWaitForWindowActive(m_app->frame()));
        m_listFont = m_list->browse()->font();
        m_textFont = m_text->view()->font();
    }
    void cleanup() {
        shutDown(*m_app);
        m_app.reset();
        m_fixture.reset();
    }

    // Gives ten rows: five key combinations for the list and the same five for the text. Keys and
    // modifiers travel as plain int and are cast back in the test.
    void eachKeyZoomsTheCurrentWindowOnly_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("steps");
        const int ctrl = Qt::ControlModifier, keypad = Qt::ControlModifier | Qt::KeypadModifier;
        for (const bool list : {true, false}) {
            const char* kind = list ? "list" : "text";
            QTest::addRow("%s Ctrl++", kind) << list << int(Qt::Key_Plus) << ctrl << 1;
            // Plus is often the shifted equals key, so Ctrl with the unshifted key has to zoom in
            // as well.
            QTest::addRow("%s Ctrl+=", kind) << list << int(Qt::Key_Equal) << ctrl << 1;
            QTest::addRow("%s Ctrl+keypad +", kind) << list << int(Qt::Key_Plus) << keypad << 1;
            QTest::addRow("%s Ctrl+-", kind) << list << int(Qt::Key_Minus) << ctrl << -1;
            QTest::addRow("%s Ctrl+keypad -", kind) << list << int(Qt::Key_Minus) << keypad << -1;
        }
    }
    void eachKeyZoomsTheCurrentWindowOnly() {
        QFETCH(bool, list);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, steps);
        QWidget* window = list ? static_cast<QWidget*>(m_list) : m_text;
        QWidget* view = list ? static_cast<QWidget*>(m_list->browse()) : m_text->view();
        QWidget* other = list ? static_cast<QWidget*>(m_text->view()) : m_list->browse();
        // Both fonts are copied before the key press: one is the base for the expected size, the
        // other must come out unchanged.
        const QFont own = view->font(), otherFont = other->font();
        const QString settings = m_fixture->settingsText();
        const auto offset = m_text->entry().offset();
        // The active subwindow decides which view is zoomed. The text is in front after init, so
        // the list rows need this switch.
        m_app->frame()->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        view->setFocus();
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY2(isZoomed(view->font(), own, steps),
                 qPrintable(QString::number(fontSize(view->font()))));
        QCOMPARE(zoomSteps(window), steps);
        QCOMPARE(other->font(), otherFont);
        // The keypad keys zoom here; without Ctrl they step the text along its chain.
        QCOMPARE(m_text->entry().offset(), offset);
        // Zoom belongs to the open window and is not written to the settings.
        QCOMPARE(m_fixture->settingsText(), settings);
    }

    // Two steps up and one down leave +1 for the text, while the list, zoomed afterwards, goes to
    // -1 without disturbing it.
    void upTwiceDownOnceLeavesOneStep() {
        for (const auto key : {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus})
            QTest::keyClick(m_text->view(), key, Qt::ControlModifier);
        QVERIFY(isZoomed(m_text->view()->font(), m_textFont, 1));
        QCOMPARE(m_list->browse()->font(), m_listFont);
        // Each window has its own zoom: the list starts from its own font.
        m_app->frame()->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(m_list->parentWidget()));
        QTest::keyClick(m_list->browse(), Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(isZoomed(m_list->browse()->font(), m_listFont, -1));
        QVERIFY(isZoomed(m_text->view()->font(), m_textFont, 1));
        // A window opened now has the font of the settings.
        menuAction(*m_app, "item1_3")->trigger();
        auto* fresh = qobject_cast<TextWindow*>(viewWidgets(*m_app).value(0));
        QVERIFY(fresh && fresh != m_text);
        QCOMPARE(fresh->view()->font(), m_textFont);
    }

    void boundsHoldAndCtrl0Resets() {
        QWidget* view = m_text->view();
        // Presses the key twice as often as there are steps, so that the second half runs against
        // the bound.
        for (int i = 0; i < 2 * kZoomMaxSteps; ++i)
            QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(zoomSteps(m_text), kZoomMaxSteps);
        QVERIFY(isZoomed(view->font(), m_textFont, kZoomMaxSteps));
        // zoomView returns false when the window is already at the bound and cannot take the step.
        QVERIFY(!zoomView(m_text, 1));
        QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->font(), m_textFont);
        // kZoomMinSteps is negative, hence the sign change to get a positive count. Ctrl+0 has
        // just reset the zoom, so the count down starts from 0.
        for (int i = 0; i < 2 * -kZoomMinSteps; ++i)
            QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(zoomSteps(m_text), kZoomMinSteps);
        QVERIFY(isZoomed(view->font(), m_textFont, kZoomMinSteps));
        QVERIFY(fontSize(view->font()) >= 1);
    }

    // If something else sets the font after a zoom, the old steps no longer describe it: the count
    // falls back to 0 and the new font becomes the base. Zooming by 0 then returns to the 30 pixel
    // font, not to the one the window opened with.
    void aFontSetSinceIsTheNewStart() {
        QVERIFY(zoomView(m_text, 3));
        QFont other = m_textFont;
        other.setPixelSize(30);
        m_text->view()->setFont(other);
        QCOMPARE(zoomSteps(m_text), 0);
        QVERIFY(zoomView(m_text, 1));
        QVERIFY(isZoomed(m_text->view()->font(), other, 1));
        QVERIFY(zoomView(m_text, 0));
        QCOMPARE(m_text->view()->font(), other);
    }

    void listRowsFollowTheFont() {
        kit::Browse* browse = m_list->browse();
        // Column 1 holds the text of an item; the row height is taken before zooming for
        // comparison.
        const QModelIndex first = browse->model()->index(0, 1);
        const int rowHeight = browse->visualRect(first).height();
        QVERIFY(zoomView(m_list, kZoomMaxSteps));
        // Built after the zoom, so the rows and column widths below are measured against the
        // enlarged font.
        const QFontMetrics fm(browse->font());
        QVERIFY2(browse->visualRect(first).height() >= fm.height(),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(browse->visualRect(first).height())
                                .arg(fm.height())));
        QVERIFY(browse->visualRect(first).height() > rowHeight);
        // Every line fits its column, so long ones scroll sideways instead of being cut.
        for (int r = 0; r < browse->model()->rowCount(); ++r) {
            const QString line = browse->model()->index(r, 1).data().toString();
            QVERIFY2(browse->columnWidth(1) >= fm.horizontalAdvance(line), qPrintable(line));
        }
        // The current row stays in view, and the pictures with it.
        QCOMPARE(browse->currentRow(), m_list->current());
        // With the view not scrolled sideways, the picture column at the left is still visible.
        QCOMPARE(browse->horizontalScrollBar()->value(), 0);
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<Application> m_app;
    // Both windows belong to the frame, not to the test. The pointers are set anew by init for
    // each test.
    ListWindow* m_list = nullptr;
    TextWindow* m_text = nullptr;
    QFont m_listFont, m_textFont;
};

QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
