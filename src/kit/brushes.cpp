#include "brushes.h"

#include <QPainter>
#include <QPixmap>

namespace quillo::kit {

namespace {

// The four patterns that are pictures rather than hatchings, drawn as small tiles.
QPixmap tile(const QString& name) {
    QPixmap pm(16, 16);
    pm.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&pm);
    const QColor dark(0x80, 0x80, 0x80), light(0xE8, 0xE8, 0xE8), mid(0xA0, 0xA0, 0xA0);
    if (name == QLatin1String("BRICKS")) {
        pm.fill(QColor(0xA8, 0x6A, 0x5C));
        p.setPen(QColor(0xC8, 0xA8, 0x9E));
        p.drawLine(0, 7, 15, 7);
        p.drawLine(0, 15, 15, 15);
        p.drawLine(7, 0, 7, 7);
        p.drawLine(15, 8, 15, 15);
    } else if (name == QLatin1String("BORLAND")) {
        pm.fill(QColor(0x00, 0x80, 0x80));
        p.setPen(QColor(0x00, 0x60, 0x60));
        for (int i = 0; i < 16; i += 4) p.drawPoint(i, i);
        p.drawPoint(10, 2);
        p.drawPoint(2, 10);
    } else if (name == QLatin1String("TILED")) {
        p.setPen(light);
        p.drawLine(0, 0, 14, 0);
        p.drawLine(0, 0, 0, 14);
        p.setPen(dark);
        p.drawLine(15, 1, 15, 15);
        p.drawLine(1, 15, 15, 15);
    } else { // TABS
        p.setPen(mid);
        p.drawRect(2, 4, 11, 9);
        p.fillRect(3, 2, 5, 3, mid);
    }
    return pm;
}

} // namespace

const QStringList& brushNames() {
    static const QStringList names = {"Borland", "Bricks",   "Tiled",     "Tabs",  "Horizontal",
                                      "Vertical", "FDiagonal", "BDiagonal", "Cross", "Diagcross"};
    return names;
}

QBrush makeBrush(const QString& name) {
    const QString n = name.toUpper();
    if (n == QLatin1String("BRICKS") || n == QLatin1String("BORLAND") || n == QLatin1String("TILED") ||
        n == QLatin1String("TABS"))
        return QBrush(tile(n));
    static const struct {
        const char* name;
        Qt::BrushStyle style;
    } hatches[] = {{"HORIZONTAL", Qt::HorPattern}, {"VERTICAL", Qt::VerPattern},   {"FDIAGONAL", Qt::FDiagPattern},
                   {"BDIAGONAL", Qt::BDiagPattern}, {"CROSS", Qt::CrossPattern}, {"DIAGCROSS", Qt::DiagCrossPattern}};
    for (const auto& h : hatches)
        if (n == QLatin1String(h.name)) return QBrush(Qt::black, h.style);
    return QBrush(QColor(0x80, 0x80, 0x80));
}

} // namespace quillo::kit
