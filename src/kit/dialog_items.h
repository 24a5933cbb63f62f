// Dialog controls addressed by their numeric ids (their object names).
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quillo::kit {

/// Sets the label of control `id` of `dialog` to `text`, or empties it when there is no text;
/// does nothing when the dialog has no such control.
void setControlText(QWidget* dialog, int id, const std::optional<QString>& text);

/// Sets the text of `control` itself, as the one above does for the control it finds.
void setControlText(QWidget* control, const std::optional<QString>& text);

/// Calls `relabel` every time `widget` paints, so that its labels follow the current texts.
void onPaint(QWidget* widget, std::function<void()> relabel);

} // namespace quillo::kit
