/*
 * Makes window titles and labels from guide texts; the menu label and an entry's place are worked
 * out by functions on UTF-16 standard strings, with QString converted on the way in and out.
 */
#include "views/titles.h"

#include "base/version.h"
#include "match/entry_location.h"

namespace quillo {

QString shortTitle(const QString& text) {
    qsizetype b = 0;
    while (b < text.size() &&
           (text[b] == u' ' || text[b] == u'\t' || text[b] == u'\r' || text[b] == u'\n'))
        ++b;
    qsizetype e = text.size();
    while (e > b && text[e - 1] == u' ')
        --e;
    QString line = text.mid(b, e - b);
    const qsizetype cr = line.indexOf(u'\r');
    if (cr >= 0) line.truncate(cr);
    const qsizetype blank = line.indexOf(u' ');
    if (blank < 0) return line;
    const QString first = line.left(blank);
    // Cutting at the CR can leave a blank at the end: "Alpha \rBeta" becomes "Alpha ", and the
    // title is "Alpha".
    if (blank + 1 >= line.size()) return first;
    const QChar next = line[blank + 1];
    if (next == u' ' || next == u'\t' || next == u'\n') return first;
    const qsizetype end = line.indexOf(u' ', blank + 1);
    // In "Alpha Beta gamma" blank is 5 and end is 10, so 4 characters from 6 give "Beta"; with no
    // further blank, -1 takes the rest.
    return first + u' ' + line.mid(blank + 1, end < 0 ? -1 : end - blank - 1);
}

QString menuItemLabel(const QString& item) {
    return QString::fromStdU16String(menuLabel(item.toStdU16String()));
}

QString menuItemTitle(const QString& menuTitle, const QString& item) {
    QString title = menuTitle + QStringLiteral(" > ") + item;
    title.replace(u'"', u' ');
    return title;
}

QString frameCaption(const QString& title) {
    return QString::fromStdString(nameAndVersion()) + QStringLiteral(" - [") + title + u']';
}

QString entryLocation(const QString& guideTitle, const std::vector<NgMenu>& menus, int menuNumber,
                      int itemNumber) {
    return QString::fromStdU16String(
        quillo::entryLocation(guideTitle.toStdU16String(), menus, menuNumber, itemNumber));
}

} // namespace quillo
