/*
 * Makes the background brushes by name. brushIndex() turns a name or its beginning into a position
 * in brushNames(), and makeBrush() switches on that position to draw a tile from a text pattern or
 * to return a Qt hatching. Tile colours are read from the application palette when a brush is
 * made, so the QGuiApplication must exist by then, and a brush made earlier keeps its old colours
 * when the palette changes.
 */
#include "kit/brushes.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include <array>
#include <string_view>

namespace quillo::kit {

namespace {

// The four picture patterns as one-bit drawings: '#' is ink, anything else the ground. They are
// kept sparse and in a soft ink so that they stay quiet behind the windows.
constexpr std::array<std::string_view, 8> kBorland = {
    "#.......", //
    "........", //
    "........", //
    "........", //
    "....#...", //
    "........", //
    "........", //
    "........", //
};

// Two courses of 8 rows: the upright joint is at column 15 in the upper one and at column 7 in the
// lower, which shifts the bricks by half their length of 16.
constexpr std::array<std::string_view, 16> kBricks = {
    "################", //
    "...............#", //
    "...............#", //
    "...............#", //
    "...............#", //
    "...............#", //
    "...............#", //
    "...............#", //
    "################", //
    ".......#........", //
    ".......#........", //
    ".......#........", //
    ".......#........", //
    ".......#........", //
    ".......#........", //
    ".......#........", //
};

// Only the top and left edges are inked; the neighbouring tiles supply the other two, so the grid
// lines stay one pixel wide. The diamond is centred on column 8, row 8.
constexpr std::array<std::string_view, 16> kTiled = {
    "################", //
    "#...............", //
    "#...............", //
    "#...............", //
    "#...............", //
    "#...............", //
    "#.......#.......", //
    "#......#.#......", //
    "#.....#...#.....", //
    "#......#.#......", //
    "#.......#.......", //
    "#...............", //
    "#...............", //
    "#...............", //
    "#...............", //
    "#...............", //
};

// Two rows of tabs, 12 lines apart and shifted by 8 columns. The lower tab is split over the
// tile's left and right edges and joins up when the tile repeats.
constexpr std::array<std::string_view, 24> kTabs = {
    "....########....", //
    "...#........#...", //
    "..#..........#..", //
    "################", //
    "................", //
    "................", //
    "................", //
    "................", //
    "................", //
    "................", //
    "................", //
    "................", //
    "####........####", //
    "....#......#....", //
    ".....#....#.....", //
    "################", //
    "................", //
    "................", //
    "................", //
    "................", //
    "................", //
    "................", //
    "................", //
    "................", //
};

// Checks that the rows are equally long and not empty. tileBrush() takes the width from the first
// row alone and would read past the end of a shorter one.
template <std::size_t Rows>
constexpr bool rectangular(const std::array<std::string_view, Rows>& rows) {
    for (const std::string_view row : rows)
        if (row.size() != rows[0].size() || row.empty()) return false;
    return true;
}
// A pattern edited to uneven rows stops the build here; a new pattern has to be added to this
// list.
static_assert(rectangular(kBorland) && rectangular(kBricks) && rectangular(kTiled) &&
              rectangular(kTabs));

QColor groundColour() {
    return QGuiApplication::palette().color(QPalette::Window);
}

// The ink of the tiles: the ground darkened, so that the tiles follow the desktop's colours.
QColor inkColour() {
    // A factor of 135 divides the brightness by 1.35, so a ground of 240 gives an ink of about
    // 178.
    return groundColour().darker(135);
}

// One character becomes one pixel, so the 16 by 24 pattern gives a tile of that size, which the
// brush repeats over the area.
template <std::size_t Rows> QBrush tileBrush(const std::array<std::string_view, Rows>& rows) {
    const int width = static_cast<int>(rows[0].size());
    QImage image(width, static_cast<int>(Rows), QImage::Format_RGB32);
    // Looked up once before the loops, not again for each pixel.
    const QRgb ground = groundColour().rgb(), ink = inkColour().rgb();
    for (int y = 0; y < image.height(); ++y) {
        const std::string_view row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, row[static_cast<std::size_t>(x)] == '#' ? ink : ground);
    }
    return QBrush(QPixmap::fromImage(image));
}

// Hatchings draw only their lines; the ground below them is the area's own window colour.
QBrush hatchBrush(Qt::BrushStyle style) {
    return QBrush(Qt::black, style);
}

} // namespace

const QStringList& brushNames() {
    // The order is part of the contract: makeBrush() switches on these positions, and brushIndex()
    // settles shared beginnings by it. A name inserted or moved here needs its case changed there.
    static const QStringList names = {"Borland",  "Bricks",    "Tiled",     "Tabs",  "Horizontal",
                                      "Vertical", "FDiagonal", "BDiagonal", "Cross", "Diagcross"};
    return names;
}

int brushIndex(const QString& name) {
    const QStringList& names = brushNames();
    // The listed name must begin with the given one, not the reverse: "tab" gives 3 and "bd" gives
    // 7, while "Bricks2" gives -1. Of several matches the first wins, so "B" is Borland and not
    // Bricks or BDiagonal.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].startsWith(name, Qt::CaseInsensitive)) return i;
    return -1;
}

QBrush makeBrush(const QString& name) {
    switch (brushIndex(name)) {
    case 0:
        return tileBrush(kBorland);
    case 1:
        return tileBrush(kBricks);
    case 2:
        return tileBrush(kTiled);
    case 3:
        return tileBrush(kTabs);
    case 4:
        return hatchBrush(Qt::HorPattern);
    case 5:
        return hatchBrush(Qt::VerPattern);
    case 6:
        return hatchBrush(Qt::FDiagPattern);
    case 7:
        return hatchBrush(Qt::BDiagPattern);
    case 8:
        return hatchBrush(Qt::CrossPattern);
    case 9:
        return hatchBrush(Qt::DiagCrossPattern);
    // Reached with -1, for a name that matched nothing.
    default:
        return QBrush(groundColour());
    }
}

} // namespace quillo::kit
