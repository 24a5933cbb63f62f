#include "print/page_layout.h"

#include "base/version.h"

#include <QStringView>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillo::print {

namespace {

// Rows are computed as base + k * h; this absorbs the rounding of h so that a row that is a whole
// number in exact arithmetic (1 + 3 * 100/3) is not drawn one pixel higher.
constexpr double kRowSlack = 1e-6;
// No page is this tall; a larger line height only puts every line on a page of its own.
constexpr double kMaxLineHeight = 1e7;

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029);
}

QString expandTabs(QStringView line) {
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == u'\t')
            out.append(QString(kPrintTabSize - out.size() % kPrintTabSize, u' '));
        else
            out.append(c);
    }
    return out;
}

qsizetype skipBlanks(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return i;
}

void breakLine(QStringView line, QStringList& out) {
    constexpr qsizetype width = kPrintLineWidth;
    while (line.size() > width) {
        // Where the next printed line starts: at the word that would pass the last column.
        qsizetype next = width;
        if (line[width] != u' ')
            while (next > 0 && line[next - 1] != u' ')
                --next;
        qsizetype end = next;
        while (end > 0 && line[end - 1] == u' ')
            --end;
        if (end == 0) {
            // Nothing but that word before the column: the word itself is broken there.
            end = width;
            next = width;
        }
        out.append(line.first(end).toString());
        line = line.sliced(next);
        line = line.sliced(skipBlanks(line));
        if (line.isEmpty()) return;
    }
    out.append(line.toString());
}

int wholePixel(double row) {
    const double floored = std::floor(row + kRowSlack);
    if (floored >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(floored);
}

} // namespace

QString printHeading(const QString& title) {
    return QString::fromStdString(nameAndVersion()) + u'-' + title;
}

QStringList printLines(const QString& text) {
    QStringList out;
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && !isLineEnd(all[end]))
            ++end;
        breakLine(expandTabs(all.sliced(start, end - start)), out);
        if (end < all.size()) {
            const bool crLf = all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n';
            end += crLf ? 2 : 1;
        }
        start = end;
    }
    return out;
}

PageLayout layoutPages(const QString& text, const QString& title, double lineHeight,
                       int pageHeight) {
    PageLayout layout;
    const QStringList lines = printLines(text);
    if (lines.isEmpty()) return layout;

    const double h = std::isfinite(lineHeight) ? std::clamp(lineHeight, 0.0, kMaxLineHeight) : 0.0;
    layout.heading = {1, 1, 10, printHeading(title)};
    layout.lines.reserve(static_cast<std::size_t>(lines.size()));
    int page = 1;
    double base = 1 + 2 * h;
    double k = 0; // lines already on this page
    for (qsizetype i = 0; i < lines.size(); ++i) {
        layout.lines.push_back({page, wholePixel(base + k * h), 1, lines[i]});
        k += 1;
        if (i + 1 < lines.size() && base + k * h + kRowSlack >= pageHeight) {
            ++page;
            base = 1;
            k = 0;
        }
    }
    layout.pageCount = page;
    return layout;
}

} // namespace quillo::print
