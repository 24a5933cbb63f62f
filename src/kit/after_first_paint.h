// Work that the first frame does not need, held back until that frame is on the screen.
#pragma once

#include <functional>

class QWidget;

namespace quillo::kit {

/// Runs `action` once: at the turn of the event loop after `window` is first painted, so that
/// the frame is drawn and flushed before, or `patienceMs` from now if the window has not been
/// painted by then (as a window started minimised is not). Nothing runs if `window` is deleted
/// first. Call it before the window is shown.
void runAfterFirstPaint(QWidget* window, int patienceMs, std::function<void()> action);

} // namespace quillo::kit
