#include "guide/dos_colours.h"

#include <array>
#include <cmath>

namespace quillo {

namespace {

constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

double linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// `c` moved `step` 255ths of the way to `target`, channel by channel: the channels keep their
// proportions to each other (towards black) or to white (towards white), so the hue stays.
Rgb mixed(Rgb c, Rgb target, int step) {
    const auto channel = [step](std::uint8_t from, std::uint8_t to) {
        const int v = from + ((to - from) * step + (to > from ? 127 : -127)) / 255;
        return static_cast<std::uint8_t>(v);
    };
    return {channel(c.r, target.r), channel(c.g, target.g), channel(c.b, target.b)};
}

Rgb blackOrWhiteOn(Rgb background) {
    return contrastRatio(kBlack, background) >= contrastRatio(kWhite, background) ? kBlack : kWhite;
}

// The least move of `c` towards black or white that contrasts `minimum` with `background`.
// Along the move the luminance changes one way only, so once the move passes the point where the
// contrast is enough it stays enough: a binary search finds the least step. The far end (black or
// white, whichever contrasts more) always reaches 4.58 against any background.
Rgb readableOn(Rgb c, Rgb background, double minimum) {
    if (contrastRatio(c, background) >= minimum) return c;
    const Rgb target = blackOrWhiteOn(background);
    int lo = 0, hi = 255; // contrast is short at lo, enough at hi
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (contrastRatio(mixed(c, target, mid), background) >= minimum ? hi : lo) = mid;
    }
    return mixed(c, target, hi);
}
} // namespace

Rgb dosPaletteColour(int index) {
    return kPalette[static_cast<std::size_t>(index & 0x0F)];
}

double relativeLuminance(Rgb c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrastRatio(Rgb a, Rgb b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

ShownColours shownColours(const TextStyle& style, Rgb windowText, Rgb windowBackground) {
    ShownColours shown{windowText, std::nullopt};
    if (style.colour >= 0 && style.colour != kDosScreenAttribute) {
        const Rgb foreground = dosPaletteColour(style.colour & 0x0F);
        const int backgroundIndex = (style.colour >> 4) & 0x0F;
        if (backgroundIndex == 0) {
            shown.foreground = readableOn(foreground, windowBackground, kWindowContrast);
        } else {
            const Rgb background = dosPaletteColour(backgroundIndex);
            shown.background = background;
            shown.foreground = contrastRatio(foreground, background) >= kPaintedContrast
                                   ? foreground
                                   : blackOrWhiteOn(background);
        }
    }
    if (style.reverse) shown = {shown.background.value_or(windowBackground), shown.foreground};
    return shown;
}

ShownColours classicColours(const TextStyle& style) {
    const int attribute = style.colour >= 0 ? style.colour : kDosScreenAttribute;
    const Rgb foreground = dosPaletteColour(attribute & 0x0F);
    const Rgb background = dosPaletteColour((attribute >> 4) & 0x0F);
    if (style.reverse) return {background, foreground};
    return {foreground, background};
}

} // namespace quillo
