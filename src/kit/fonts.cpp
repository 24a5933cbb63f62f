#include "kit/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace quillo::kit {

namespace {

/// The largest height and width a font is made with, in pixels.
constexpr int kMaxFontPixels = 400;

} // namespace

QFont makeFont(const QString& name, int width, int height) {
    if (name.isEmpty() || name.compare(QLatin1String("FixedSys"), Qt::CaseInsensitive) == 0)
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont font(name);
    font.setStyleHint(QFont::TypeWriter);
    // Sizes come from the settings file: whatever is stored, the arithmetic below stays small.
    const int h = std::clamp(height, -kMaxFontPixels, kMaxFontPixels);
    if (h < 0) {
        font.setPixelSize(-h);
    } else if (h > 0) {
        int size = h;
        font.setPixelSize(size);
        while (size > 1 && QFontMetrics(font).height() > h)
            font.setPixelSize(--size);
    }
    if (width > 0) {
        const int natural = QFontMetrics(font).averageCharWidth();
        const int w = std::min(width, kMaxFontPixels);
        if (natural > 0) font.setStretch(std::clamp(100 * w / natural, 1, 4000));
    }
    return font;
}

void readSystemFonts() {
    // The list is filled under the font database's lock, which every use of a font takes.
    QFontDatabase::families();
}

} // namespace quillo::kit
