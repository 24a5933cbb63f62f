// DOS colours shown in light and dark windows: contrast kept for every attribute, hue kept; and
// as a DOS screen shows them: every attribute in its own palette colours.
#include "guide/dos_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quillo {

void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "#" << std::hex << (c.r << 16 | c.g << 8 | c.b) << std::dec;
}

namespace {

TextStyle attribute(int colour, bool reverse = false) {
    TextStyle s;
    s.colour = colour;
    s.reverse = reverse;
    return s;
}

// Hue in degrees, or -1 for a grey.
double hue(Rgb c) {
    const int mx = std::max({c.r, c.g, c.b});
    const int mn = std::min({c.r, c.g, c.b});
    if (mx == mn) return -1;
    const double d = mx - mn;
    double h = 0;
    if (mx == c.r)
        h = std::fmod((c.g - c.b) / d, 6.0);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    return h < 0 ? h * 60 + 360 : h * 60;
}

TEST(DosColours, PaletteAndContrast) {
    const struct {
        int index;
        Rgb colour;
    } palette[] = {{0, {0, 0, 0}},           {1, {0, 0, 0xAA}},         {6, {0xAA, 0x55, 0}},
                   {7, {0xAA, 0xAA, 0xAA}},  {8, {0x55, 0x55, 0x55}},   {14, {0xFF, 0xFF, 0x55}},
                   {15, {0xFF, 0xFF, 0xFF}}, {0x1E, {0xFF, 0xFF, 0x55}}};
    for (const auto& p : palette)
        EXPECT_EQ(dosPaletteColour(p.index), p.colour) << p.index;
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio({0x77, 0x77, 0x77}, {255, 255, 255}), 4.48, 0.01);
    EXPECT_NEAR(relativeLuminance({0xFF, 0, 0}), 0.2126, 1e-9);
}

struct Window {
    const char* name;
    Rgb text, background;
};
const Window kWindows[] = {
    {"light", {0, 0, 0}, {255, 255, 255}},
    {"dark", {0xDC, 0xDC, 0xDC}, {0x1E, 0x1E, 0x1E}},
    {"mid grey", {0, 0, 0}, {0x80, 0x80, 0x80}},
};

// Every attribute, plain and reversed, in every window.
TEST(DosColours, EveryAttributeStaysReadable) {
    for (const Window& w : kWindows) {
        for (int a = 0; a < 256; ++a) {
            SCOPED_TRACE(::testing::Message() << w.name << " attribute " << std::hex << a);
            const ShownColours shown = shownColours(attribute(a), w.text, w.background);
            const Rgb dosForeground = dosPaletteColour(a & 15);
            if (a == 0x07) {
                EXPECT_EQ(shown, (ShownColours{w.text, std::nullopt}));
            } else if (a >> 4 == 0) {
                EXPECT_FALSE(shown.background);
                EXPECT_GE(contrastRatio(shown.foreground, w.background), 4.5);
                if (contrastRatio(dosForeground, w.background) >= 4.5) {
                    EXPECT_EQ(shown.foreground, dosForeground);
                } else if (hue(dosForeground) >= 0) {
                    EXPECT_NEAR(hue(shown.foreground), hue(dosForeground), 3.0);
                } else {
                    EXPECT_LT(hue(shown.foreground), 0); // a grey stays a grey
                }
            } else {
                ASSERT_TRUE(shown.background);
                EXPECT_EQ(*shown.background, dosPaletteColour(a >> 4));
                EXPECT_GE(contrastRatio(shown.foreground, *shown.background), 3.0);
                if (contrastRatio(dosForeground, *shown.background) >= 3.0) {
                    EXPECT_EQ(shown.foreground, dosForeground);
                }
            }
            const ShownColours reversed = shownColours(attribute(a, true), w.text, w.background);
            EXPECT_EQ(reversed.foreground, shown.background.value_or(w.background));
            EXPECT_EQ(reversed.background, shown.foreground);
        }
    }
}

TEST(DosColours, ChosenCases) {
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    const Rgb darkText{0xDC, 0xDC, 0xDC}, dark{0x1E, 0x1E, 0x1E};

    // No colour and the DOS default are the window's own; reverse alone swaps the window's.
    EXPECT_EQ(shownColours(TextStyle{}, black, white), (ShownColours{black, std::nullopt}));
    EXPECT_EQ(shownColours(attribute(0x07), darkText, dark),
              (ShownColours{darkText, std::nullopt}));
    EXPECT_EQ(shownColours(attribute(-1, true), black, white), (ShownColours{white, black}));
    TextStyle bold;
    bold.bold = bold.underline = true;
    EXPECT_EQ(shownColours(bold, darkText, dark), (ShownColours{darkText, std::nullopt}));

    // Yellow on blue is painted as it is.
    EXPECT_EQ(shownColours(attribute(0x1E), black, white),
              (ShownColours{{0xFF, 0xFF, 0x55}, Rgb{0, 0, 0xAA}}));
    // Reversed, the blue is written on the yellow.
    EXPECT_EQ(shownColours(attribute(0x1E, true), black, white),
              (ShownColours{{0, 0, 0xAA}, Rgb{0xFF, 0xFF, 0x55}}));

    // Yellow on a white window darkens to a dark yellow, no further than it needs.
    const Rgb yellow = shownColours(attribute(0x0E), black, white).foreground;
    EXPECT_EQ(yellow.r, yellow.g);
    EXPECT_LT(yellow.b, yellow.r);
    EXPECT_GT(yellow.r, 0x40);
    EXPECT_LT(yellow.r, 0xAA);
    EXPECT_GE(contrastRatio(yellow, white), 4.5);
    EXPECT_LT(contrastRatio(yellow, white), 4.8);

    // Black in a dark window lightens to a light grey.
    const Rgb grey = shownColours(attribute(0x00), darkText, dark).foreground;
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_GT(grey.r, 0x60);
    EXPECT_GE(contrastRatio(grey, dark), 4.5);

    // Blue on blue would vanish: white contrasts more with the blue than black does.
    EXPECT_EQ(shownColours(attribute(0x11), black, white), (ShownColours{white, Rgb{0, 0, 0xAA}}));
    // Black on light grey is the DOS inverse and is kept.
    EXPECT_EQ(shownColours(attribute(0x70), darkText, dark),
              (ShownColours{black, Rgb{0xAA, 0xAA, 0xAA}}));
}

// The classic look: each attribute's foreground and background in the palette as a VGA text
// screen has it, written out here so that a wrong palette entry shows.
TEST(DosColours, EveryAttributeAsADosScreenShowsIt) {
    const Rgb vga[16] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    for (int a = 0; a < 256; ++a) {
        SCOPED_TRACE(::testing::Message() << "attribute " << std::hex << a);
        const Rgb foreground = vga[a & 15], background = vga[a >> 4];
        for (const bool bold : {false, true}) {
            TextStyle style = attribute(a);
            style.bold = style.underline = bold;
            EXPECT_EQ(classicColours(style), (ShownColours{foreground, background}));
            style.reverse = true;
            EXPECT_EQ(classicColours(style), (ShownColours{background, foreground}));
        }
    }
    // No colour is light grey on black, reversed black on light grey.
    EXPECT_EQ(classicColours(TextStyle{}), (ShownColours{vga[7], vga[0]}));
    EXPECT_EQ(classicColours(attribute(-1, true)), (ShownColours{vga[0], vga[7]}));
}

} // namespace
} // namespace quillo
