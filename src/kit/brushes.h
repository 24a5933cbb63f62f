// The background patterns of the frame, by name.
#pragma once

#include <QBrush>
#include <QString>
#include <QStringList>

namespace quillo::kit {

/// The ten pattern names, in the order the preferences list them.
const QStringList& brushNames();

/// The brush of pattern `name` (any letter case); an unknown name gives the plain window colour.
QBrush makeBrush(const QString& name);

} // namespace quillo::kit
