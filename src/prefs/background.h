// The frame's background pattern as the Brushes page chooses it.
#pragma once

#include "settings/settings.h"

#include <QString>

namespace quillo {

/// The position in kit::brushNames() of the stored pattern name, compared whole and without
/// regard to case; -1 (nothing selected) when it is none of the ten. Start-up is more lenient
/// (kit::brushIndex takes a prefix), so "brick" paints bricks but selects nothing here.
int brushSelection(const QString& stored);

/// Stores `name` in "Misc."/"Brush" exactly as given (the list's spelling, e.g. "Bricks"); the
/// frame paints the new brush as the settings tell it of the change.
void storeBrush(Settings& settings, const QString& name);

} // namespace quillo
