// The background patterns of the frame, by name.
#pragma once

#include <QBrush>
#include <QString>
#include <QStringList>

namespace quillo::kit {

/// The ten pattern names, in the order the preferences list them.
const QStringList& brushNames();

/// The position in brushNames() of the pattern a stored name stands for: the first name that
/// begins with it, without regard to case ("bricks" and "BRICK" are "Bricks", "" is "Borland");
/// -1 when it begins none of them.
int brushIndex(const QString& name);

/// The brush of pattern `name`, found as brushIndex() finds it: four small two-tone tiles, then
/// six black hatchings; a name that begins none of the ten gives the plain window colour.
QBrush makeBrush(const QString& name);

} // namespace quillo::kit
