/*
 * Turns two settings into one look, and that look into character formats and a palette. Callers
 * ask changesGuideLook() whether a changed key matters, then read guideLook() anew.
 */
#include "views/guide_look.h"

#include "guide/dos_colours.h"
#include "settings/settings_keys.h"
#include "views/formatted_text.h"

namespace quillo {

GuideLook guideLook(Settings& settings) {
    // Classic wins over formatting, so kFormatting is read only when classic is off.
    if (settings.peekLogical(kClassicColours)) return GuideLook::Classic;
    return settings.logical(kFormatting) ? GuideLook::Formatted : GuideLook::Plain;
}

bool changesGuideLook(const SettingKey& key) {
    return key == kFormatting || key == kClassicColours;
}

QList<QTextLayout::FormatRange> lookFormats(GuideLook look, const StyleRuns& runs,
                                            const QPalette& palette) {
    switch (look) {
    case GuideLook::Classic:
        return classicFormats(runs);
    case GuideLook::Formatted:
        return shownFormats(runs, palette);
    case GuideLook::Plain:
        break;
    }
    return {};
}

QPalette classicPalette(QPalette palette) {
    const auto colour = [](int index) {
        const Rgb c = dosPaletteColour(index);
        return QColor(c.r, c.g, c.b);
    };
    // The low four bits pick the text colour, the high ones the background: 0x1E would give 14 on
    // 1.
    const QColor text = colour(kDosScreenAttribute & 0x0F);
    const QColor background = colour(kDosScreenAttribute >> 4);
    // Set in all three groups, so that the colours stay when the window loses the focus or is
    // disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Highlight, QColor(0x80, 0x80, 0x80));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return palette;
}

} // namespace quillo
