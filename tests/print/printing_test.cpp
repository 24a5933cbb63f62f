// Printing to PDF files, read back with poppler's tools: pages, text, positions, the job's name;
// the printer set-up dialog; the cases where nothing is printed.
#include "kit/ui_services.h"
#include "pdf_probe.h"
#include "print/printing.h"
#include "settings/settings_keys.h"
#include "support/qt/modal_answer.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quillo;
using namespace quillo::testing;
using print::PrintService;

namespace {

// A macro because QSKIP returns from the function it stands in: inside a helper function it would
// leave only the helper, and the test would go on. The do-while makes it a single statement that
// takes a semicolon.
#define REQUIRE_PDF_TOOLS()                                                                        \
    do {                                                                                           \
        if (const QString missing = missingPdfTools(); !missing.isEmpty())                         \
            QSKIP(qPrintable("poppler-utils missing (" + missing +                                 \
                             "): apt-get install poppler-utils"));                                 \
    } while (false)

/// The lines "line 1", "line 2" ... "line `count`".
QStringList numberedList(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

/// The same lines as a text: each ended by CR LF.
QString numberedLines(int count) {
    return numberedList(count).join(QStringLiteral("\r\n")) + "\r\n";
}

/// The non-empty lines of a page's text.
QStringList linesOf(const QString& page) {
    // The lines themselves keep their blanks; only the choice of lines looks at the trimmed text.
    // A blank printed line would therefore go unnoticed by tests that compare through this
    // function.
    QStringList out;
    for (const QString& line : page.split(u'\n'))
        if (!line.trimmed().isEmpty()) out << line;
    return out;
}

/// Pages of 400 x 100 points with no margins at 72 dots per inch: one pixel is one point, the
/// default print font's lines are 8 pixels apart, page 1 holds 11 lines, later pages 13.
void useSmallPages(QPrinter& printer) {
    // The tops on page 1 are 17, 25 and so on to 97, and on later pages 1, 9 and so on to 97; the
    // next one, 105, lies past the page height of 100.
    printer.setResolution(72);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(400, 100), QPageSize::Point),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

// The kind of message is not kept, so these tests compare only what the user reads.
struct Message {
    QString caption, text;
};

} // namespace

// QTest runs init and cleanup around each test function and again around each row of its table, so
// no settings, files or messages pass from one row to the next. The print services are locals of
// the tests and are gone before cleanup resets the settings they were built on.
class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<TempDir>();
        // Has to precede settingsFilePath(), so that the settings file lies in the new directory.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_dir->path("config")));
        m_settings = std::make_unique<Settings>(settingsFilePath());
        m_messages.clear();
        kit::setMessageHandler(
            [this](kit::MessageKind, const QString& caption, const QString& text) {
                m_messages.push_back({caption, text});
                return true;
            });
    }
    void cleanup() {
        // The handler goes first because it writes to this object's list, and the settings go
        // before the directory that their file is in.
        kit::setMessageHandler({});
        m_settings.reset();
        m_dir.reset();
    }

    void pageBreaks_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("firstLines");
        QTest::newRow("one line") << 1 << QStringList{"line 1"};
        QTest::newRow("page 1 full") << 11 << QStringList{"line 1"};
        QTest::newRow("one line more") << 12 << QStringList{"line 1", "line 12"};
        QTest::newRow("page 2 full, no blank page") << 24 << QStringList{"line 1", "line 12"};
        QTest::newRow("third page") << 25 << QStringList{"line 1", "line 12", "line 25"};
    }
    void pageBreaks() {
        REQUIRE_PDF_TOOLS();
        QFETCH(int, lines);
        QFETCH(QStringList, firstLines);
        PrintService service(*m_settings);
        const QString pdf = path("small.pdf");
        service.printToPdf(pdf);
        useSmallPages(service.printer());
        // The expected page breaks all rest on this height, so a page size that the printer did
        // not accept shows up here and not as a puzzling line count.
        QCOMPARE(service.printer().height(), 100);
        service.printText(numberedLines(lines), "Title", nullptr);

        const QStringList pages = pdfPageTexts(pdf);
        QCOMPARE(pages.size(), firstLines.size());
        QStringList printed;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            QStringList onPage = linesOf(pages[p]);
            if (p == 0) {
                QVERIFY(!onPage.isEmpty());
                // Taking the heading out leaves only text lines, both for the check of the page's
                // first line and for the list of everything printed.
                QCOMPARE(onPage.takeFirst(), QStringLiteral("Quillo 2.1c-Title"));
            }
            QVERIFY2(!pages[p].contains(QStringLiteral("Quillo")) || p == 0,
                     "heading on a later page");
            QVERIFY(!onPage.isEmpty());
            QCOMPARE(onPage.first(), firstLines[p]);
            printed << onPage;
        }
        // The pages joined together have to give the whole text again, which shows that no line is
        // lost or printed twice at a page break.
        QCOMPARE(printed, numberedList(lines));
        QVERIFY(m_messages.empty());
    }

    // Positions in points read back from the PDF; a pixel is 72 / dpi points.
    void rowsAndColumns_data() {
        // The rows are 1 + 2, 3 and 4 line heights, cut to whole pixels. For 8 points at 300 dpi a
        // line is 33.33 pixels, which gives 67.67, 101 and 134.33, so 67, 101 and 134; 12 points
        // are 50 pixels, hence 101, 151 and 201. Heights of 12 and -12 expect the same spacing.
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("default font at 300 dpi") << -8 << 300 << QList<int>{67, 101, 134};
        QTest::newRow("12 points at 300 dpi") << -12 << 300 << QList<int>{101, 151, 201};
        QTest::newRow("cell height 12 at 300 dpi") << 12 << 300 << QList<int>{101, 151, 201};
        QTest::newRow("default font at 72 dpi") << -8 << 72 << QList<int>{17, 25, 33};
    }
    void rowsAndColumns() {
        REQUIRE_PDF_TOOLS();
        QFETCH(int, height);
        QFETCH(int, dpi);
        QFETCH(QList<int>, rows);
        setPrintFont({"FixedSys", 0, height});
        PrintService service(*m_settings);
        const QString pdf = path("rows.pdf");
        service.printToPdf(pdf);
        service.printer().setResolution(dpi);
        // Without margins the printable area starts at the paper's corner.
        service.printer().setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        service.printText("first\r\nsecond\r\nthird\r\n", "Rows", nullptr);

        const QList<PdfWord> words = pdfWords(pdf);
        // A word that is not found comes back with page 0, so the comparison with page 1 fails
        // before its box is used.
        const auto find = [&words](const QString& text) {
            for (const PdfWord& w : words)
                if (w.text == text) return w;
            return PdfWord{};
        };
        // At 300 dpi a pixel is 0.24 points, so the tolerance of 0.02 points below is less than a
        // tenth of a pixel and a text one row off is caught.
        const double pixel = 72.0 / dpi;
        const auto near = [pixel](double points, int pixels) {
            return qAbs(points - pixels * pixel) < 0.02;
        };
        // pdftotext splits words at blanks, so this is the first word of "Quillo 2.1c-Rows" and
        // its box gives the heading's top-left corner.
        const PdfWord heading = find("Quillo");
        QCOMPARE(heading.page, 1);
        QVERIFY2(
            near(heading.xMin, 10) && near(heading.yMin, 1),
            qPrintable(
                QString("heading at %1, %2").arg(heading.xMin / pixel).arg(heading.yMin / pixel)));
        const QStringList texts{"first", "second", "third"};
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const PdfWord w = find(texts[i]);
            QCOMPARE(w.page, 1);
            // A text line starts at pixel column 1, while the heading starts at column 10.
            QVERIFY2(
                near(w.xMin, 1) && near(w.yMin, rows[i]),
                qPrintable(
                    QString("%1 at %2, %3").arg(texts[i]).arg(w.xMin / pixel).arg(w.yMin / pixel)));
        }
    }

    void storedWidthIsPrinterPixels_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("8 pixels") << 8;
        QTest::newRow("20 pixels") << 20;
    }
    void storedWidthIsPrinterPixels() {
        REQUIRE_PDF_TOOLS();
        QFETCH(int, width);
        // The second value is the width of a character; a fixed-width face lets every M show it.
        setPrintFont({"DejaVu Sans Mono", width, -8});
        PrintService service(*m_settings);
        const QString pdf = path("width.pdf");
        service.printToPdf(pdf);
        service.printer().setResolution(300);
        service.printText("MMMMMMMMMMMMMMMMMMMMMMMMM\r\n", "Width", nullptr);
        const QList<PdfWord> words = pdfWords(pdf);
        // The heading counts as two words, "Quillo" and "2.1c-Width", so the row of M's is the
        // third.
        QCOMPARE(words.size(), 3);
        // The box of the 25 M's is in points: at a width of 8 it should be 200 pixels or 48 points
        // wide, and 48 / 25 * 300 / 72 gives 8 again. Measuring 25 characters together keeps small
        // rounding in the box out of the result.
        const double perChar = (words[2].xMax - words[2].xMin) / 25 * 300 / 72;
        QVERIFY2(qAbs(perChar - width) < 0.2, qPrintable(QString::number(perChar)));
    }

    // One service prints both files with only the stored font changed in between, so a font
    // remembered from the first print would give 8 twice.
    void fontIsReadAtEachPrint() {
        REQUIRE_PDF_TOOLS();
        PrintService service(*m_settings);
        // The four words are the two of the heading, then "first" and "second"; at 72 dpi the
        // distance of their tops in points is the line height in pixels. A result of -1 means that
        // the words were not the four expected.
        const auto spacing = [&](const QString& pdf) {
            service.printToPdf(pdf);
            service.printer().setResolution(72);
            service.printText("first\r\nsecond\r\n", "T", nullptr);
            const QList<PdfWord> words = pdfWords(pdf);
            return words.size() == 4 ? words[3].yMin - words[2].yMin : -1.0;
        };
        setPrintFont({"FixedSys", 0, -8});
        QCOMPARE(qRound(spacing(path("eight.pdf"))), 8);
        setPrintFont({"FixedSys", 0, -16});
        QCOMPARE(qRound(spacing(path("sixteen.pdf"))), 16);
    }

    void longEntryOnSeveralPages() {
        REQUIRE_PDF_TOOLS();
        QString text;
        QStringList expected;
        for (int i = 1; i <= 240; ++i) {
            // Both places marked %1 take the same zero-padded number. "001" is three characters
            // long, so the tab after it comes to a single blank, as the expected line has it.
            text +=
                QStringLiteral("%1\tEntry line %1 of a long text\r\n").arg(i, 3, 10, QChar(u'0'));
            expected
                << QStringLiteral("%1 Entry line %1 of a long text").arg(i, 3, 10, QChar(u'0'));
        }
        // One line too long for the page width is broken into two printed lines.
        const QString longLine = QString(200, u'a') + u' ' + QString(80, u'b');
        // The line has 200 + 1 + 80 = 281 characters, more than the 254 of a printed line, and
        // breaks at its only blank.
        text += longLine + QStringLiteral("\r\nThe end\r\n");
        expected << QString(200, u'a') << QString(80, u'b') << QStringLiteral("The end");

        PrintService service(*m_settings);
        const QString pdf = path("long.pdf");
        service.printToPdf(pdf);
        service.printText(text, QStringLiteral("Long"), nullptr);

        // The document's title is the same string as the heading on page 1.
        QCOMPARE(pdfTitle(pdf), QStringLiteral("Quillo 2.1c-Long"));
        const QStringList pages = pdfPageTexts(pdf);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        // The default font at the printer's resolution: 8 points a line.
        const QPrinter& printer = service.printer();
        // Tops on a later page lie at 1 plus whole multiples of the line height. With a height of
        // 100 and lines of 8 pixels, 99 / 8 is 12.375, so the multiples run from 0 to 12 and the
        // page holds 13 lines.
        const int perLaterPage =
            static_cast<int>((printer.height() - 1) / (8.0 * printer.resolution() / 72)) + 1;
        QStringList printed;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            QStringList onPage = linesOf(pages[p]);
            if (p == 0) QCOMPARE(onPage.takeFirst(), QStringLiteral("Quillo 2.1c-Long"));
            QVERIFY(!pages[p].contains(QStringLiteral("Quillo")) || p == 0);
            // Only the pages in between have to be full: page 1 loses room to the heading, and the
            // last page takes what is left.
            if (p > 0 && p + 1 < pages.size()) QCOMPARE(onPage.size(), perLaterPage);
            printed << onPage;
        }
        // How many blanks pdftotext writes for a gap depends on the positions of the glyphs, so
        // runs of blanks are joined before the comparison.
        for (QString& line : printed)
            line = line.simplified();
        QCOMPARE(printed, expected);
    }

    // Whatever the settings file holds for the print font, a short entry prints on one page.
    void shortEntryOnOnePage_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // With `stored` false nothing is written, and the face and sizes in this row are not used.
        QTest::newRow("no settings file") << false << "" << 0 << 0;
        QTest::newRow("defaults") << true << "FixedSys" << 0 << -8;
        QTest::newRow("face that does not exist") << true << "No Such Face" << 0 << -10;
        QTest::newRow("height 0: the face's own size") << true << "DejaVu Serif" << 0 << 0;
        // The sizes here are meant to be extreme: whatever the print makes of them, both lines
        // have to come back complete.
        QTest::newRow("huge height") << true << "FixedSys" << 0 << -100000;
        QTest::newRow("negative width") << true << "DejaVu Sans" << -5 << 9;
    }
    void shortEntryOnOnePage() {
        REQUIRE_PDF_TOOLS();
        QFETCH(bool, stored);
        QFETCH(QString, face);
        QFETCH(int, width);
        QFETCH(int, height);
        if (stored) setPrintFont({face.toStdString(), width, height});
        PrintService service(*m_settings);
        const QString pdf = path("short.pdf");
        service.printToPdf(pdf);
        service.printText("Only line\r\n", "Short", nullptr);
        const QStringList pages = pdfPageTexts(pdf);
        // The page count and the text are checked apart, because pdfPageTexts also reads what runs
        // past the paper's edge.
        QCOMPARE(pages.size(), 1);
        QCOMPARE(linesOf(pages[0]), (QStringList{"Quillo 2.1c-Short", "Only line"}));
        QCOMPARE(pdfTitle(pdf), QStringLiteral("Quillo 2.1c-Short"));
        QVERIFY(m_messages.empty());
    }

    void emptyTextPrintsNothing() {
        PrintService service(*m_settings);
        const QString pdf = path("empty.pdf");
        service.printToPdf(pdf);
        service.printText("", "Empty", nullptr);
        // No file at all means that no print job was begun, which is more than an empty document
        // would show. Only the file's presence matters here, so poppler's tools are not needed.
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(m_messages.empty());
        // Nothing was read either: the settings file was not made.
        QVERIFY(!QFile::exists(QString::fromStdString(settingsFilePath())));
    }

    void noPrinterSaysSo_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << Language::English << "Print"
                                 << "No printer is available: nothing was printed.";
        QTest::newRow("German") << Language::German << "Drucken"
                                << "Kein Drucker verfügbar: Es wurde nichts gedruckt.";
        QTest::newRow("French") << Language::French << "Imprimer"
                                << "Aucune imprimante n'est disponible : rien n'a été imprimé.";
        QTest::newRow("Spanish") << Language::Spanish << "Imprimir"
                                 << "No hay ninguna impresora disponible: no se ha impreso nada.";
    }
    void noPrinterSaysSo() {
        QFETCH(Language, language);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        // On a machine with a printer this test would send a real page to it.
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("this machine has a printer");
        const Texts texts(language);
        // No PDF file is chosen for this service, so printing has to look for a real printer.
        PrintService service(*m_settings, texts);
        service.printText("text\r\n", "T", nullptr);
        // A failed comparison leaves the test, so the first message is read only when there is
        // exactly one.
        QCOMPARE(m_messages.size(), std::size_t{1});
        QCOMPARE(m_messages[0].caption, caption);
        QCOMPARE(m_messages[0].text, message);
    }

    void unwritableFileSaysSoAndTheNextPrintWorks_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << Language::English
                                 << "The printer could not be opened: nothing was printed.";
        QTest::newRow("French") << Language::French
                                << "L'imprimante n'a pas pu être ouverte : rien n'a été imprimé.";
        QTest::newRow("German")
            << Language::German
            << "Der Drucker konnte nicht geöffnet werden: Es wurde nichts gedruckt.";
        QTest::newRow("Spanish") << Language::Spanish
                                 << "No se ha podido abrir la impresora: no se ha impreso nada.";
    }
    void unwritableFileSaysSoAndTheNextPrintWorks() {
        QFETCH(Language, language);
        QFETCH(QString, message);
        REQUIRE_PDF_TOOLS();
        const Texts texts(language);
        PrintService service(*m_settings, texts);
        // The folder in this path does not exist, so the output file cannot be created.
        service.printToPdf(path("no such folder/out.pdf"));
        service.printText("text\r\n", "T", nullptr);
        QCOMPARE(m_messages.size(), std::size_t{1});
        QCOMPARE(m_messages[0].text, message);
        // The same service is used again on purpose: a failed print must not leave it unable to
        // print.
        const QString pdf = path("after.pdf");
        service.printToPdf(pdf);
        service.printText("text\r\n", "T", nullptr);
        QCOMPARE(pdfPageTexts(pdf).size(), 1);
        // Still the one message from the failed print; the print that worked added none.
        QCOMPARE(m_messages.size(), std::size_t{1});
    }

    void setupCancelKeepsThePrinter() {
        const Texts french(Language::French);
        PrintService service(*m_settings, french);
        const QString first = path("first.pdf");
        service.printToPdf(first);
        QString caption;
        // The answer has to be in place before printerSetup is called, because that call returns
        // only when the modal dialog is closed. The file name is changed before the dialog is
        // rejected, to show that an edit in a cancelled dialog is not taken over.
        answerModal([&caption](QWidget* dialog) {
            caption = dialog->windowTitle();
            if (auto* file = dialog->findChild<QLineEdit*>("filename"))
                file->setText("elsewhere.pdf");
            qobject_cast<QDialog*>(dialog)->reject();
        });
        service.printerSetup(nullptr);
        QCOMPARE(caption, QStringLiteral("Configuration de l'impression"));
        // Format and file name are read from the printer, and the print after them shows that the
        // job really goes to the first file.
        QCOMPARE(service.printer().outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(service.printer().outputFileName(), first);
        service.printText("text\r\n", "T", nullptr);
        QVERIFY(QFile::exists(first));
    }

    void setupChoiceIsKeptForLaterPrints() {
        PrintService service(*m_settings);
        const QString first = path("first.pdf");
        const QString chosen = path("chosen.pdf");
        service.printToPdf(first);
        QString okText;
        answerModal([&chosen, &okText](QWidget* dialog) {
            // The printer is picked by the text of its entry; the null checks let the answer go on
            // to the buttons in a dialog that lacks these fields.
            if (auto* printers = dialog->findChild<QComboBox*>("printers"))
                printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
            if (auto* file = dialog->findChild<QLineEdit*>("filename")) file->setText(chosen);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
            // Without an OK button the dialog is still closed, or the test would hang in it;
            // okText then stays empty and the check after the dialog fails.
            if (!ok) return qobject_cast<QDialog*>(dialog)->reject();
            // Read before the click, since the click closes the dialog.
            okText = ok->text();
            ok->click();
        });
        service.printerSetup(nullptr);
        QCOMPARE(okText, QStringLiteral("&OK"));
        // Printing twice shows that the choice outlives one job; the file is removed each time so
        // that its presence proves a new print.
        for (int i = 0; i < 2; ++i) {
            QFile::remove(chosen);
            service.printText("text\r\n", "T", nullptr);
            QVERIFY(QFile::exists(chosen));
        }
        // The file named before the set-up must not be written once another has been chosen.
        QVERIFY(!QFile::exists(first));
    }

private:
    QString path(const QString& name) const {
        return QString::fromStdString(m_dir->path(name.toStdString()));
    }
    // The values of a font are its face, its width and its height, in that order. Most tests call
    // this before they print, as the font is read at each print.
    void setPrintFont(const FontSetting& font) { m_settings->setFont(kPrintFontSection, font); }

    // Declared before the settings, so that the directory would also outlive them if the members
    // were destroyed without cleanup.
    std::unique_ptr<TempDir> m_dir;
    std::unique_ptr<Settings> m_settings;
    std::vector<Message> m_messages;
};

// Makes the QApplication that the dialogs need and runs the private slots. The moc output is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
