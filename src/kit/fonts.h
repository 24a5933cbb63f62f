// Fonts described as the settings file stores them: face name, width and height.
#pragma once

#include <QFont>
#include <QString>

namespace quillo::kit {

/// The face "FixedSys" is the platform's fixed-pitch font at its own size. For other faces a
/// negative height is the character's pixel size and a positive one the cell height; a width
/// other than 0 is the average character width the font is stretched to. Heights and widths
/// beyond 400 pixels either way are taken as 400.
QFont makeFont(const QString& name, int width, int height);

/// Fills Qt's list of the system's fonts when it is empty; every use of a font does so first.
/// Safe on any thread once the QGuiApplication is made: a use of a font on another thread
/// meanwhile waits for the list and then finds it there, with the same fonts and measures.
void readSystemFonts();

} // namespace quillo::kit
