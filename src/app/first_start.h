// The frame's place on a first start, made for the screen it appears on.
#pragma once

#include "settings/settings.h"

#include <QRect>

namespace quillo {

/// The frame's rectangle on a first start, on a screen whose part free for windows is
/// `available`: 85% of its width and 60% of its height, centred in it.
QRect firstStartFrame(const QRect& available);

/// When the settings file holds no position of the frame yet, stores firstStartFrame() of
/// `available` as the position, in the cells the Position keys count in, so that it is used
/// from then on; a stored position is left as it is.
void storeFirstStartPosition(Settings& settings, const QRect& available);

} // namespace quillo
