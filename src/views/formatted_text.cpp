/*
 * Turns guide style runs into Qt format ranges, one for each run and in the same order.
 * fontRange() makes the range with its font part, then the caller adds the colours. shownFormats()
 * takes them from shownColours(), which is given the window's text and background;
 * classicFormats() takes them from classicColours(), which depends on the run's style alone.
 */
#include "views/formatted_text.h"

#include "guide/dos_colours.h"

namespace quillo {

namespace {

// Alpha is dropped. The three channels are 0 to 255, so the casts lose nothing.
Rgb toRgb(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

QColor toColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The range of `run` with its font's part of the style: bold and underline.
QTextLayout::FormatRange fontRange(const StyleRun& run) {
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(run.start);
    range.length = static_cast<int>(run.length);
    if (run.style.bold) range.format.setFontWeight(QFont::Bold);
    if (run.style.underline) range.format.setFontUnderline(true);
    return range;
}

} // namespace

QList<QTextLayout::FormatRange> shownFormats(const StyleRuns& runs, const QColor& text,
                                             const QColor& background) {
    QList<QTextLayout::FormatRange> out;
    out.reserve(static_cast<qsizetype>(runs.size()));
    const Rgb windowText = toRgb(text), windowBackground = toRgb(background);
    for (const StyleRun& run : runs) {
        QTextLayout::FormatRange range = fontRange(run);
        const ShownColours colours = shownColours(run.style, windowText, windowBackground);
        // A foreground equal to the window's text colour is left unset, so such a run follows the
        // pen the layout is drawn with.
        if (!(colours.foreground == windowText))
            range.format.setForeground(toColor(colours.foreground));
        if (colours.background) range.format.setBackground(toColor(*colours.background));
        out.append(range);
    }
    return out;
}

QList<QTextLayout::FormatRange> classicFormats(const StyleRuns& runs) {
    QList<QTextLayout::FormatRange> out;
    out.reserve(static_cast<qsizetype>(runs.size()));
    for (const StyleRun& run : runs) {
        QTextLayout::FormatRange range = fontRange(run);
        const ShownColours colours = classicColours(run.style);
        range.format.setForeground(toColor(colours.foreground));
        // Both colours are set on every run here, so none depends on the widget's own; a missing
        // background becomes Rgb{}.
        range.format.setBackground(toColor(colours.background.value_or(Rgb{})));
        out.append(range);
    }
    return out;
}

// Reads the Active group whatever state the widget is in, so the formats do not change when its
// window loses focus.
QList<QTextLayout::FormatRange> shownFormats(const StyleRuns& runs, const QPalette& palette) {
    return shownFormats(runs, palette.color(QPalette::Active, QPalette::Text),
                        palette.color(QPalette::Active, QPalette::Base));
}

} // namespace quillo
