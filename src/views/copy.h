// Text to the clipboard: the range dialog and the copy itself.
#pragma once

#include "base/texts.h"
#include "kit/text_view.h"

#include <QClipboard>
#include <QString>

namespace quillo {

/// Asks whether the whole text or the selection is meant (the selection only when there is
/// one), in the language of `texts`; the chosen text, or the empty text when cancelled.
/// Controls: group 909, radio buttons 907 and 908, OK 1, Cancel 2.
QString chooseText(kit::TextView* view, QString caption, const Texts& texts);

/// Puts `text` on the clipboard in place of its text, or after it and a CR LF when `append`;
/// an empty or blank text changes nothing.
void copyToClipboard(const QString& text, bool append, QClipboard* clipboard);

} // namespace quillo
