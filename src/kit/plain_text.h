// Texts that come from a guide or a file name, shown as they are: Qt takes a text that looks like
// markup for rich text unless it is told otherwise.
#pragma once

#include <QLabel>
#include <QString>

namespace quillo::kit {

/// A label that shows `text`, and every text set on it later, as plain text.
QLabel* plainLabel(const QString& text, QWidget* parent);

/// `text` as a tooltip shows it, character for character. Tooltips have no plain-text mode: a
/// text that Qt would take for markup is escaped and kept on its lines; any other comes back
/// unchanged.
QString literalToolTip(const QString& text);

} // namespace quillo::kit
