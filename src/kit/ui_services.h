// Message boxes, the beep and the wait cursor, each behind a hook that tests can take over.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quillo::kit {

enum class MessageKind { Warning, Information, Question };

/// Answers message boxes in place of the user: returns true for Yes (questions) or OK.
using MessageHandler =
    std::function<bool(MessageKind, const QString& caption, const QString& text)>;
/// Replaces the real message boxes (an empty handler restores them); returns the previous one.
MessageHandler setMessageHandler(MessageHandler handler);

/// The message boxes show `text` as plain text, never as markup.
void warningBox(QWidget* parent, const QString& caption, const QString& text);
void infoBox(QWidget* parent, const QString& caption, const QString& text);
/// A yes/no question; true for Yes.
bool questionBox(QWidget* parent, const QString& caption, const QString& text);

/// The platform's beep; counted, so that tests can tell it happened.
void beep();
int beepCount();

/// Whether assistive technology (a screen reader) reads the windows now, as Qt's accessibility
/// tells, unless a test has said otherwise.
bool assistiveTechnologyActive();
/// Makes assistiveTechnologyActive() answer `active` (tests; nothing lets Qt answer again).
void setAssistiveTechnologyActive(std::optional<bool> active);

/// The hourglass over every window, until the matching showArrowCursor().
void showWaitCursor();
void showArrowCursor();
/// Undoes every showWaitCursor() still in force.
void restoreAllCursors();

} // namespace quillo::kit
