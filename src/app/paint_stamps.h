// For timing from outside: the moment each view window is first painted, or painted first
// after it was made the active one.
#pragma once

namespace quillo {

/// The environment variable naming the file the stamps are appended to.
inline constexpr const char* kPaintStampsVariable = "QUILLO_PAINT_STAMPS";

/// When QUILLO_PAINT_STAMPS names a file, appends to it a line with the wall-clock time in
/// microseconds since 1970 whenever a view window is painted for the first time, and whenever
/// the active view window, another than the one stamped last as active, is first painted (a
/// window brought forward to show a look-up). Nothing else.
void installPaintStamps();

} // namespace quillo
