// Where each printed line of a text goes: which page, which row, which column. No painting here.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quillo::print {

/// The longest printed line, in characters; longer lines are broken.
inline constexpr int kPrintLineWidth = 254;
/// Tabs are expanded to the next multiple of this column.
inline constexpr int kPrintTabSize = 4;

/// The heading of page 1 and the print job's name: the program's name and version
/// (nameAndVersion(), "Quillo 2.1c"), "-" and the title.
QString printHeading(const QString& title);

/// The printed lines of `text`. CR LF ends a line (so do a lone CR or LF and the Unicode line
/// and paragraph separators); a line end at the very end of the text starts no further line.
/// Tabs expand to the next multiple of kPrintTabSize, counted from the line's start. A line
/// longer than kPrintLineWidth is broken before the word that would pass that column, or at the
/// column itself inside a word longer than a whole line; the blanks at a break are dropped and
/// the next printed line starts with the next word.
QStringList printLines(const QString& text);

/// One text drawn on a page: its top-left corner in pixels of the printable area.
struct PlacedText {
    int page = 1; ///< counted from 1
    int row = 0;
    int column = 0;
    QString text;
    bool operator==(const PlacedText&) const = default;
};

struct PageLayout {
    PlacedText heading;
    std::vector<PlacedText> lines;
    int pageCount = 0; ///< 0 for an empty text: nothing is printed
};

/// Lays `text` out on pages `pageHeight` pixels high with lines `lineHeight` pixels apart (the
/// fraction is kept; a row is drawn at its whole-pixel part). Page 1 carries the heading at
/// row 1, column 10, and its first line at row 1 + 2 * lineHeight; later pages start at row 1.
/// Lines are drawn at column 1. After each line the row moves down by lineHeight; when it is
/// then at or past the page height and a line remains, that line starts the next page, so a
/// text that exactly fills its last page leaves no blank page behind.
PageLayout layoutPages(const QString& text, const QString& title, double lineHeight,
                       int pageHeight);

} // namespace quillo::print
