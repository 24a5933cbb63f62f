// A probe for start-up benchmarks: with QUILLO_FIRST_PAINT_PROBE set in the environment, the
// program prints the moment its first frame was painted and ends there. Left out of the usage
// text on purpose: it is a measuring seam, not a feature.
#pragma once

namespace quillo::kit {

/// When QUILLO_FIRST_PAINT_PROBE is set, watches the application for the first paint of a
/// widget; once that frame has been painted and flushed, writes "first-paint NS" (the monotonic
/// clock's nanoseconds, the clock of std::chrono::steady_clock) to standard output and ends the
/// process at once, without saving anything. Does nothing when the variable is not set. Call it
/// after the QApplication is made and before the first window is shown.
void installFirstPaintProbe();

} // namespace quillo::kit
