// Zooming the font of the active view window from the keyboard, for the run only: Ctrl++
// (also Ctrl+= and Ctrl with the keypad plus) one step larger, Ctrl+- one step smaller, Ctrl+0
// back to the window's own font. Each window keeps its own zoom; the settings are not touched.
#pragma once

#include <QWidget>

namespace quillo {

namespace kit {
class MdiFrame;
}

/// Steps of 10% of the window's own font, from half its size to three times it.
inline constexpr int kZoomPercentStep = 10;
inline constexpr int kZoomMinSteps = -5;
inline constexpr int kZoomMaxSteps = 20;

/// The zoom shortcuts on `frame`; they act on the frame's current view window.
void installZoom(kit::MdiFrame& frame);

/// Changes the font of the view in `window` (its list or its text) by `steps` from where its
/// zoom stands, or with `steps` 0 back to its own font; false when the window holds no view or
/// the zoom stands at its bound already.
bool zoomView(QWidget* window, int steps);

/// How many steps the view in `window` stands zoomed (0 when it holds none).
int zoomSteps(QWidget* window);

} // namespace quillo
