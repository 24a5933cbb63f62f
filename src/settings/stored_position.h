// Whether the settings file already holds the frame's position.
#pragma once

#include "settings/settings.h"

namespace quillo {

/// True when the settings file holds all four Position keys, Top, Left, Bottom and Right; false
/// on a first start. Nothing is written, unlike a read of the keys, which stores their defaults.
bool holdsFramePosition(const Settings& settings);

} // namespace quillo
