#include "kit/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

namespace quillo::kit {

QFont makeFont(const QString& name, int width, int height) {
    if (name.isEmpty() || name.compare(QLatin1String("FixedSys"), Qt::CaseInsensitive) == 0)
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont font(name);
    font.setStyleHint(QFont::TypeWriter);
    const int h = std::clamp(height, -400, 400);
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
        if (natural > 0) font.setStretch(std::clamp(100 * width / natural, 1, 4000));
    }
    return font;
}

} // namespace quillo::kit
