// The frame's position is stored in character cells of a DOS screen, 8 by 16 pixels.
#pragma once

namespace quillo {

/// A cell's width in pixels: stored columns times this are pixels from the left.
inline constexpr int kCellWidth = 8;
/// A cell's height in pixels: stored rows times this are pixels from the top.
inline constexpr int kCellHeight = 16;

} // namespace quillo
