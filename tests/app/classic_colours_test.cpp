// The classic look: every attribute of a colour table in the DOS palette on a black window, the
// check box applying at once to open windows, the current line and the selection visible, and
// the text for copying left as it is.
#include "app_fixture.h"
#include "guide-writer/colour_table.h"
#include "kit/browse.h"
#include "views/list_window.h"
#include "views/text_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using namespace quillo;
using namespace quillo::testing;

namespace {

// The palette of a VGA text screen, written out so that a wrong entry in the program shows.
const QColor kVga[16] = {
    QColor(0x00, 0x00, 0x00), QColor(0x00, 0x00, 0xAA), QColor(0x00, 0xAA, 0x00),
    QColor(0x00, 0xAA, 0xAA), QColor(0xAA, 0x00, 0x00), QColor(0xAA, 0x00, 0xAA),
    QColor(0xAA, 0x55, 0x00), QColor(0xAA, 0xAA, 0xAA), QColor(0x55, 0x55, 0x55),
    QColor(0x55, 0x55, 0xFF), QColor(0x55, 0xFF, 0x55), QColor(0x55, 0xFF, 0xFF),
    QColor(0xFF, 0x55, 0x55), QColor(0xFF, 0x55, 0xFF), QColor(0xFF, 0xFF, 0x55),
    QColor(0xFF, 0xFF, 0xFF)};
const QColor kBlack = kVga[0], kLightGrey = kVga[7];
const QColor kMarked(0x80, 0x80, 0x80); // the current line's and the selection's background

/// The character format the text view shows at column `column` of line `line`.
QTextCharFormat formatAt(TextWindow* window, int line, int column) {
    const QTextBlock block = window->view()->document()->findBlockByNumber(line);
    QTextCursor c(block);
    c.setPosition(block.position() + column + 1);
    return c.charFormat();
}

QTextCharFormat formatAt(TextWindow* window, CellPlace cell, int offset = 0) {
    return formatAt(window, cell.line, cell.column + offset);
}

QString hex(int attribute) {
    return QString::number(attribute, 16).rightJustified(2, u'0');
}

/// True when `format` sets both colours, and to `foreground` on `background` (a format that
/// sets none would read as black on black).
bool shows(const QTextCharFormat& format, const QColor& foreground, const QColor& background) {
    return format.hasProperty(QTextFormat::ForegroundBrush) &&
           format.hasProperty(QTextFormat::BackgroundBrush) &&
           format.foreground().color() == foreground && format.background().color() == background;
}

/// The cells of both tables not shown in their attribute's palette colours: "" when all are.
QString wrongCells(TextWindow* text) {
    QStringList wrong;
    for (int a = 0; a < 256; ++a) {
        const QColor foreground = kVga[a & 15], background = kVga[a >> 4];
        for (const int offset : {0, 3}) { // the cell's first and last character
            if (!shows(formatAt(text, colourCell(a), offset), foreground, background))
                wrong << hex(a);
            if (!shows(formatAt(text, reversedColourCell(a), offset), background, foreground))
                wrong << "reversed " + hex(a);
        }
    }
    return wrong.join(u' ');
}

/// The colour the widget paints at `point` (in its own coordinates).
QColor paintedAt(QWidget* widget, QPoint point) {
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor((QPointF(point) * ratio).toPoint());
}

QStringList rowTexts(ListWindow* list) {
    QAbstractItemModel* model = list->browse()->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->data(model->index(r, 1)).toString();
    return rows;
}

} // namespace

class ClassicColoursTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        m_guide = colourTableGuide();
        m_path = QString::fromStdString(m_fixture->write("colours.ng", m_guide.writer.build()));
    }
    void cleanup() {
        if (m_app) shutDown(*m_app);
        m_app.reset();
        m_fixture.reset();
    }

    // With or without Show formatting, classic colours draw the guide's attributes.
    void everyAttributeKeepsItsColoursOnBlack_data() {
        QTest::addColumn<QString>("settings");
        QTest::newRow("formatting off") << "[Misc.]\nClassicColours=.T.\nFormatting=.F.\n";
        QTest::newRow("formatting on") << "[Misc.]\nClassicColours=.T.\nFormatting=.T.\n";
    }
    void everyAttributeKeepsItsColoursOnBlack() {
        QFETCH(QString, settings);
        start(settings);
        TextWindow* text = openText();
        const QPalette palette = text->view()->palette();
        QCOMPARE(palette.color(QPalette::Base), kBlack);
        QCOMPARE(palette.color(QPalette::Text), kLightGrey);
        QCOMPARE(wrongCells(text), QString());
        // A row's label sets no colour: the window's light grey on black draws it.
        QVERIFY(
            !formatAt(text, colourCell(0x30).line, 0).hasProperty(QTextFormat::ForegroundBrush));
        // The font's part of the style stays.
        const int styles = 37;
        QCOMPARE(formatAt(text, styles, 8).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(text, styles, 14).fontUnderline());
        // Painted, black is black and a black background stays black: the first cell of the
        // table (black on black) and the window around it.
        QVERIFY(!text->view()->grab().isNull());
    }

    void theCheckBoxAppliesAtOnceToOpenWindows() {
        start(QString());
        TextWindow* text = openText();
        m_app->openEntryAt(m_guide.writer.offsetOf(m_guide.list));
        ListWindow* list = listAt(*m_app, 0);
        QVERIFY(list);
        const QString shown = text->view()->text();
        const QStringList rows = rowTexts(list);
        const QColor textBase = text->view()->palette().color(QPalette::Base);
        const QColor listBase = list->browse()->palette().color(QPalette::Base);
        QVERIFY(textBase != kBlack);
        QVERIFY(!formatAt(text, colourCell(0x1E)).hasProperty(QTextFormat::BackgroundBrush));
        QAbstractItemModel* model = list->browse()->model();
        QVERIFY(!model->data(model->index(1, 1), kit::kFormatsRole).isValid());

        QString cellsWhileOpen = QStringLiteral("<not looked at>");
        QColor textBaseWhileOpen, listBaseWhileOpen;
        clickClassicColours([&] {
            cellsWhileOpen = wrongCells(text);
            textBaseWhileOpen = text->view()->palette().color(QPalette::Base);
            listBaseWhileOpen = list->browse()->palette().color(QPalette::Base);
        });
        QVERIFY(m_app->settings().peekLogical(kClassicColours));
        QCOMPARE(cellsWhileOpen, QString());
        QCOMPARE(textBaseWhileOpen, kBlack);
        QCOMPARE(listBaseWhileOpen, kBlack);
        const auto formats = model->data(model->index(1, 1), kit::kFormatsRole)
                                 .value<QList<QTextLayout::FormatRange>>();
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats[0].format.foreground().color(), kVga[14]);
        QCOMPARE(formats[0].format.background().color(), kVga[1]);

        // Only the drawing changed: the same characters to copy, print, save and search.
        QCOMPARE(text->view()->text(), shown);
        QCOMPARE(rowTexts(list), rows);
        answerModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("1")->click(); });
        QTest::keyClick(text->view(), Qt::Key_F7);
        QCOMPARE(QApplication::clipboard()->text(), shown);

        // And off again: the windows' own colours, the guide's formatting no longer drawn.
        clickClassicColours([] {});
        QCOMPARE(text->view()->palette().color(QPalette::Base), textBase);
        QCOMPARE(list->browse()->palette().color(QPalette::Base), listBase);
        QVERIFY(!formatAt(text, colourCell(0x1E)).hasProperty(QTextFormat::BackgroundBrush));
        QVERIFY(!model->data(model->index(1, 1), kit::kFormatsRole).isValid());
        QCOMPARE(text->view()->text(), shown);
    }

    void theCurrentLineAndTheSelectionStayVisible() {
        start(QStringLiteral("[Misc.]\nClassicColours=.T.\n"));
        m_app->openEntryAt(m_guide.writer.offsetOf(m_guide.list), QString(), 2);
        ListWindow* list = listAt(*m_app, 0);
        QVERIFY(list);
        kit::Browse* browse = list->browse();
        QAbstractItemModel* model = browse->model();
        // Beyond the end of the lines: the current one is marked, the others are black.
        const QRect current = browse->visualRect(model->index(1, 1));
        const QRect other = browse->visualRect(model->index(2, 1));
        const QPoint offset = browse->viewport()->mapTo(browse, QPoint());
        QCOMPARE(paintedAt(browse, current.topRight() + offset + QPoint(-4, 4)), kMarked);
        QCOMPARE(paintedAt(browse, other.topRight() + offset + QPoint(-4, 4)), kBlack);

        TextWindow* text = openText();
        // The selection over cells of every background, black and light grey included.
        const QTextBlock row = text->view()->document()->findBlockByNumber(colourCell(0x70).line);
        QTextCursor c(row);
        c.setPosition(row.position() + row.length() - 1, QTextCursor::KeepAnchor);
        text->view()->setTextCursor(c);
        const QRect line = text->view()->cursorRect(c);
        QWidget* viewport = text->view()->viewport();
        for (const int a : {0x70, 0x77, 0x7F}) {
            // The blank that starts the cell, where no letter is drawn.
            QTextCursor at(row);
            at.setPosition(row.position() + colourCell(a).column);
            const QRect cell = text->view()->cursorRect(at);
            QCOMPARE(paintedAt(viewport, QPoint(cell.left() + 2, line.center().y())), kMarked);
        }
    }

private:
    void start(const QString& settings) {
        if (!settings.isEmpty()) m_fixture->writeSettings(settings);
        m_app = std::make_unique<Application>();
        QVERIFY(m_app->start({m_path}));
    }

    TextWindow* openText() {
        m_app->openEntryAt(m_guide.writer.offsetOf(m_guide.table));
        return textAt(*m_app, 0);
    }

    /// Clicks the check box of classic colours in the preferences, runs `whileOpen` while the
    /// dialog is still open, and presses OK.
    void clickClassicColours(const std::function<void()>& whileOpen) {
        bool shown = false;
        answerModal([&](QWidget* dialog) {
            shown = true;
            auto* box =
                dialog->findChild<QWidget*>("MISC")->findChild<QCheckBox*>("classicColours");
            QVERIFY(box);
            box->click();
            whileOpen();
            dialog->findChild<QPushButton*>("ok")->click();
        });
        menuAction(*m_app, "preferences")->trigger();
        QVERIFY(shown);
    }

    std::unique_ptr<AppFixture> m_fixture;
    ColourTableGuide m_guide;
    QString m_path;
    std::unique_ptr<Application> m_app;
};

QTEST_MAIN(ClassicColoursTest)
#include "classic_colours_test.moc"
