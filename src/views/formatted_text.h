// Guide formatting as Qt character formats, in colours readable on the window they are shown in.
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

} // namespace quillo
