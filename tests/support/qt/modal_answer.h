// Answers modal dialogs from a test once they are on screen.
#pragma once

#include <QWidget>

#include <functional>

namespace quillo::testing {

/// Runs `answer` on the first modal dialog that `matches` as soon as it is the active modal
/// widget and exposed. When none appears within five seconds, or the answer leaves the dialog
/// open that long, the dialog is rejected and the test fails, so that a broken test ends.
void whenModal(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer);

/// Runs `answer` on the next modal dialog, whichever it is.
void answerModal(std::function<void(QWidget*)> answer);

} // namespace quillo::testing
