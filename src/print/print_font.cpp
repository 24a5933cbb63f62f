#include "print/print_font.h"

#include "kit/fonts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quillo::print {

namespace {

// The same bound the screen fonts keep; a larger stored height is taken as this.
constexpr int kMaxStoredHeight = 400;

double cellHeight(QFont font, int pixelSize, const QPaintDevice& device) {
    font.setPixelSize(pixelSize);
    return QFontMetricsF(font, &device).height();
}

// The largest pixel size whose cell (ascent plus descent) is at most `cell` pixels.
int fitCell(const QFont& font, double cell, const QPaintDevice& device) {
    int size = std::max(1, static_cast<int>(std::lround(cell)));
    const double first = cellHeight(font, size, device);
    if (first > 0) size = std::max(1, static_cast<int>(std::floor(size * cell / first)));
    for (int step = 0; step < 16 && size > 1 && cellHeight(font, size, device) > cell; ++step)
        --size;
    return size;
}

} // namespace

PrintFont makePrintFont(const QString& name, int width, int height, const QPaintDevice& device) {
    // The face alone: size and width are set here in the device's pixels.
    PrintFont out{kit::makeFont(name, 0, 0), 0};
    const int stored = std::clamp(height, -kMaxStoredHeight, kMaxStoredHeight);
    const double scaled = stored * device.logicalDpiY() / 72.0;
    if (scaled < 0) {
        out.lineHeight = -scaled;
        out.font.setPixelSize(std::max(1, static_cast<int>(std::lround(out.lineHeight))));
    } else if (scaled > 0) {
        out.lineHeight = scaled;
        out.font.setPixelSize(fitCell(out.font, scaled, device));
    } else {
        out.lineHeight = QFontMetricsF(out.font, &device).height();
    }
    if (width > 0) {
        const double natural = QFontMetricsF(out.font, &device).averageCharWidth();
        if (natural > 0)
            out.font.setStretch(
                std::clamp(static_cast<int>(std::lround(100.0 * width / natural)), 1, 4000));
    }
    return out;
}

} // namespace quillo::print
