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

} // namespace quillo::kit
