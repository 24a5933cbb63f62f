/*
 * Works out a centred frame rectangle in pixels and stores its edges as character cells, unless a
 * position is already stored.
 */
#include "app/first_start.h"

#include "app/cell_size.h"
#include "settings/settings_keys.h"
#include "settings/stored_position.h"

#include <cmath>

namespace quillo {

namespace {

constexpr double kWidthShare = 0.85;
constexpr double kHeightShare = 0.60;

/// The cell nearest to `pixels` pixels from the screen's corner, for cells `cell` pixels long.
int nearestCell(int pixels, int cell) {
    // Rounds where integer division would cut off: 100 pixels in cells of 8 give 13, not 12.
    return static_cast<int>(std::lround(static_cast<double>(pixels) / cell));
}

} // namespace

// For 1920 by 1040 pixels at 0,0 this gives 1632 by 624 at left 144, top 208.
QRect firstStartFrame(const QRect& available) {
    const int width = static_cast<int>(std::lround(available.width() * kWidthShare));
    const int height = static_cast<int>(std::lround(available.height() * kHeightShare));
    return {available.left() + (available.width() - width) / 2,
            available.top() + (available.height() - height) / 2, width, height};
}

void storeFirstStartPosition(Settings& settings, const QRect& available) {
    if (holdsFramePosition(settings)) return;
    const QRect frame = firstStartFrame(available);
    // Bottom and right are start plus size, since QRect's own bottom() and right() lie one pixel
    // short: 144 + 1632 = 1776 gives column 222.
    settings.setIntegers({{kPositionTop, nearestCell(frame.top(), kCellHeight)},
                          {kPositionLeft, nearestCell(frame.left(), kCellWidth)},
                          {kPositionBottom, nearestCell(frame.top() + frame.height(), kCellHeight)},
                          {kPositionRight, nearestCell(frame.left() + frame.width(), kCellWidth)}});
}

} // namespace quillo
