// Guide formatting as Qt character formats, in colours readable on the window they are shown in,
// or in the colours of a DOS screen.
#pragma once

#include "guide/text_style.h"

#include <QColor>
#include <QList>
#include <QPalette>
#include <QTextLayout>

namespace quillo {

/// The formats of `runs` for text drawn in `text` on `background`: the guide's colours adjusted
/// to stay readable there, bold, underline and reverse.
QList<QTextLayout::FormatRange> shownFormats(const StyleRuns& runs, const QColor& text,
                                             const QColor& background);

/// The same for a widget's palette: its text on its base colour.
QList<QTextLayout::FormatRange> shownFormats(const StyleRuns& runs, const QPalette& palette);

/// The formats of `runs` as a DOS screen shows them (classicColours()): every run gets its
/// foreground and its background, black included, bold and underline.
QList<QTextLayout::FormatRange> classicFormats(const StyleRuns& runs);

} // namespace quillo
