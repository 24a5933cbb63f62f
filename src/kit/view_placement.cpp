#include "kit/view_placement.h"

#include <algorithm>
#include <array>

namespace quillo::kit {

namespace {

/// `start` moved as little as needed for `length` from it to fit in `room` (0 when it cannot).
int keptWithin(int start, int length, int room) {
    return std::max(0, std::min(start, room - length));
}

} // namespace

std::optional<QPoint> placeBeside(QSize area, const QRect& from, QSize size) {
    const int width = size.width();
    const int height = size.height();
    const int alongX = keptWithin(from.left(), width, area.width());
    const int alongY = keptWithin(from.top(), height, area.height());
    const std::array candidates{
        QPoint(from.left() + from.width(), alongY), // right
        QPoint(alongX, from.top() + from.height()), // below
        QPoint(from.left() - width, alongY),        // left
        QPoint(alongX, from.top() - height),        // above
    };
    const QRect inside(QPoint(0, 0), area);
    for (const QPoint& corner : candidates) {
        const QRect placed(corner, size);
        if (inside.contains(placed) && !placed.intersects(from)) return corner;
    }
    return std::nullopt;
}

} // namespace quillo::kit
