// Reads back a PDF file with poppler's command-line tools: its pages' text, its words with their
// boxes, its title.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quillo::testing {

/// Empty when pdftotext and pdfinfo can be run, else what is missing.
QString missingPdfTools();

/// The text of each page, in reading order, also where it runs past the page's edges (a line
/// whose top is on the page and whose foot is not, a line wider than the page).
QStringList pdfPageTexts(const QString& pdf);

/// A word on a page with its box in points from the page's top-left corner.
struct PdfWord {
    int page = 0; ///< counted from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};
QList<PdfWord> pdfWords(const QString& pdf);

/// The document's title as pdfinfo reports it.
QString pdfTitle(const QString& pdf);

} // namespace quillo::testing
