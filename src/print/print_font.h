// The print font: a font description of the settings file made for a printer.
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QString>

namespace quillo::print {

struct PrintFont {
    QFont font;
    double lineHeight = 0; ///< in device pixels, with its fraction
};

/// The font of face `name` for `device`. The stored height counts in points: it is scaled by the
/// device's vertical dots per inch over 72, and the line height is the magnitude of that, kept
/// with its fraction. A negative height is the character height, a positive one the cell
/// height, 0 the face's own size (its own line height then). A width other than 0 is the average
/// character width in device pixels, not scaled. The face "FixedSys" is the platform's
/// fixed-pitch font, as on screen.
PrintFont makePrintFont(const QString& name, int width, int height, const QPaintDevice& device);

} // namespace quillo::print
