// The DOS text colours of a guide's ^A attributes, made readable in a window of any colours, or
// as a DOS text screen shows them.
#pragma once

#include "guide/text_style.h"

#include <cstdint>
#include <optional>

namespace quillo {

/// A colour of 8 bits per channel (sRGB).
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// The 16 standard DOS/VGA text colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
/// 6 brown, 7 light grey, 8 dark grey, 9 to 15 the bright forms of 1 to 7 (14 yellow, 15
/// white). Only the low four bits of `index` count, as in an attribute's nibble.
Rgb dosPaletteColour(int index);

/// WCAG 2 relative luminance, 0 (black) to 1 (white).
double relativeLuminance(Rgb c);

/// WCAG 2 contrast ratio of two colours, 1 (equal) to 21 (black and white); symmetric.
double contrastRatio(Rgb a, Rgb b);

/// What a styled stretch of text is painted with. No background: the window's own.
struct ShownColours {
    Rgb foreground;
    std::optional<Rgb> background;
    friend bool operator==(const ShownColours&, const ShownColours&) = default;
};

/// Contrast the foreground keeps against the window background when the guide's black screen
/// is shown as the window, and against a painted DOS background.
inline constexpr double kWindowContrast = 4.5;
inline constexpr double kPaintedContrast = 3.0;

/// The colours to show `style` with in a window of `windowText` on `windowBackground`:
/// - no colour, or the DOS default 0x07 (light grey on black): the window's text colour and no
///   background;
/// - a background nibble of 0 (black, the guide's own screen): no background, and the DOS
///   foreground moved towards black or white (whichever contrasts more with the window
///   background), keeping its hue, just as far as it takes to reach a contrast of
///   kWindowContrast with the window background: yellow in a white window becomes a dark
///   yellow, black in a dark window a light grey, a colour that already contrasts stays;
/// - any other background: painted in its DOS colour, and a foreground that contrasts less than
///   kPaintedContrast with it becomes black or white, whichever contrasts more;
/// - reverse swaps the two of the result, the window background standing in for a missing
///   background (so reverse alone is the window background on the window text).
/// Bold and underline change no colour.
ShownColours shownColours(const TextStyle& style, Rgb windowText, Rgb windowBackground);

/// The colours of a DOS text screen where a guide sets none: light grey on black (0x07).
inline constexpr int kDosScreenAttribute = 0x07;

/// The colours `style` has on a DOS text screen, taken from the palette exactly: the attribute's
/// low nibble is the foreground and its high nibble the background, the bright ones (8 to 15)
/// included and a black background kept as black; no colour is kDosScreenAttribute. Reverse
/// swaps the two. The background is always given. Bold and underline change no colour.
ShownColours classicColours(const TextStyle& style);

} // namespace quillo
