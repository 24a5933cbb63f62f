/*
 * Keeps one QPrinter for the run, made at first need, and prints texts on it. The set-up dialog
 * edits a copy that takes the printer's place only when accepted. Printing reads the font setting,
 * lets layoutPages place the heading and lines in device pixels, then paints them page by page.
 * The output is checked before a job starts, and a job that cannot start leaves a fresh copy of
 * the printer for the next one.
 */
#include "print/printing.h"

#include "kit/ui_services.h"
#include "kit/ui_texts.h"
#include "print/page_layout.h"
#include "print/print_font.h"
#include "settings/settings_keys.h"

#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace quillo::print {

namespace {

/// A fresh printer with the settings of `from`. A printer whose job could not be started stays
/// busy for good, and the set-up dialog works on a copy so that Cancel leaves the old one.
std::unique_ptr<QPrinter> copyPrinter(const QPrinter& from) {
    auto to = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (from.outputFormat() == QPrinter::PdfFormat)
        to->setOutputFormat(QPrinter::PdfFormat);
    else
        to->setPrinterName(from.printerName());
    // An empty name would switch the printer back to its native output.
    if (!from.outputFileName().isEmpty()) to->setOutputFileName(from.outputFileName());
    // A setting left out of this list would fall back to QPrinter's default after an accepted
    // set-up or a failed start. The document name can be left out because printText sets it for
    // each job.
    to->setResolution(from.resolution());
    to->setPageLayout(from.pageLayout());
    to->setColorMode(from.colorMode());
    to->setDuplex(from.duplex());
    to->setCopyCount(from.copyCount());
    to->setCollateCopies(from.collateCopies());
    to->setPageOrder(from.pageOrder());
    to->setFullPage(from.fullPage());
    return to;
}

/// True when a print job on `printer` has somewhere to go.
bool hasOutput(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty();
}

// drawText takes the baseline while a PlacedText gives the top edge, hence the ascent: row 1 with
// an ascent of 80 puts the baseline at 81.
void draw(QPainter& painter, const PlacedText& text, double ascent) {
    painter.drawText(QPointF(text.column, text.row + ascent), text.text);
}

} // namespace

PrintService::PrintService(Settings& settings, const Texts& texts)
    : m_settings(settings), m_texts(&texts) {}

PrintService::~PrintService() = default;

// The reference holds only until m_printer is replaced, by an accepted set-up or a failed start in
// printText.
QPrinter& PrintService::printer() {
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void PrintService::printToPdf(const QString& fileName) {
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(fileName);
}

void PrintService::printerSetup(QWidget* parent) {
    std::unique_ptr<QPrinter> candidate = copyPrinter(printer());
    QPrintDialog dialog(candidate.get(), parent);
    dialog.setWindowTitle(kit::uiText(*m_texts, Text::PrinterSetup));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // A set-up dialog: its button chooses the printer, it does not print.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(kit::uiText(*m_texts, Text::Ok));
    if (dialog.exec() == QDialog::Accepted) m_printer = std::move(candidate);
}

void PrintService::printText(const QString& text, const QString& title, QWidget* parent) {
    if (text.isEmpty()) return;
    const FontSetting setting = m_settings.font(kPrintFontSection);

    QPrinter& device = printer();
    if (!hasOutput(device)) {
        warn(parent, Text::NoPrinter);
        return;
    }
    const QString heading = printHeading(title);
    device.setDocName(heading);
    const PrintFont font =
        makePrintFont(QString::fromStdString(setting.name), setting.width, setting.height, device);
    // A text that is not empty gives at least one line, even a lone line end, so the layout has
    // its heading and page 1 here.
    const PageLayout layout = layoutPages(text, title, font.lineHeight, device.height());

    QPainter painter;
    if (!painter.begin(&device)) {
        // The copy is complete before the assignment destroys the old printer; `device` refers to
        // that old one and must not be used afterwards.
        m_printer = copyPrinter(device);
        warn(parent, Text::PrinterNotOpened);
        return;
    }
    painter.setFont(font.font);
    const double ascent = QFontMetricsF(font.font, &device).ascent();
    draw(painter, layout.heading, ascent);
    int page = 1;
    for (const PlacedText& line : layout.lines) {
        // begin() has already opened page 1, and the layout's page numbers rise by one at a time,
        // so one newPage() per change is enough.
        if (line.page != page) {
            device.newPage();
            page = line.page;
        }
        draw(painter, line, ascent);
    }
    painter.end();
}

void PrintService::warn(QWidget* parent, Text message) const {
    kit::warningBox(parent, kit::uiText(*m_texts, Text::Print), kit::uiText(*m_texts, message));
}

} // namespace quillo::print
