// Where a new view window goes beside the one it was opened from.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace quillo::kit {

/// The top left corner for a new view window of `size`, opened from the window at `from`, in an
/// area of `area` (both in the area's coordinates): to the right of `from`, else below it, else
/// to its left, else above it, the first place where the new window lies wholly inside the area
/// without covering `from` (moved along `from`'s side as far as that needs). Nothing when there
/// is no such place.
std::optional<QPoint> placeBeside(QSize area, const QRect& from, QSize size);

} // namespace quillo::kit
