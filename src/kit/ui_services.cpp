/*
 * Runs the application's message boxes, beep and cursor changes through one place, with state that
 * tests can replace or read. The box functions ask an installed handler first and open a real box
 * only when there is none. That handler, the beep count and the assistive override live in
 * function statics, shared by all callers. The cursor functions keep no state here but push and
 * pop Qt's own stack of override cursors.
 */
#include "kit/ui_services.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>

namespace quillo::kit {

namespace {

MessageHandler& handler() {
    static MessageHandler h;
    return h;
}

std::optional<bool>& assistiveOverride() {
    static std::optional<bool> active;
    return active;
}

int& beeps() {
    static int n = 0;
    return n;
}

/// A message box that shows `text` as plain text: it may hold a guide's title or credits, or a
/// file name, which must not be read as markup.
QMessageBox::StandardButton showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, caption, text, buttons, parent);
    // Must come before exec(): by default Qt guesses from the text whether it is rich text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

MessageHandler setMessageHandler(MessageHandler h) {
    // A moved-from function has an unspecified state, so the next line must always assign, even
    // when `h` is empty.
    MessageHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void warningBox(QWidget* parent, const QString& caption, const QString& text) {
    if (handler()) {
        handler()(MessageKind::Warning, caption, text);
        return;
    }
    showBox(parent, QMessageBox::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void infoBox(QWidget* parent, const QString& caption, const QString& text) {
    if (handler()) {
        handler()(MessageKind::Information, caption, text);
        return;
    }
    showBox(parent, QMessageBox::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool questionBox(QWidget* parent, const QString& caption, const QString& text) {
    // The handler's result is the answer itself; the warning and information boxes ignore it. In
    // the real box Enter gives Yes, the default button.
    if (handler()) return handler()(MessageKind::Question, caption, text);
    return showBox(parent, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes) == QMessageBox::Yes;
}

void beep() {
    ++beeps();
    QApplication::beep();
}

int beepCount() {
    return beeps();
}

void showWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void showArrowCursor() {
    // Pops one level: after two showWaitCursor() calls the first call here still leaves the
    // hourglass. With nothing pushed it does nothing.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void restoreAllCursors() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool assistiveTechnologyActive() {
    // An override of false counts as an answer too; only an empty optional lets Qt's through.
    return assistiveOverride().value_or(QAccessible::isActive());
}

void setAssistiveTechnologyActive(std::optional<bool> active) {
    assistiveOverride() = active;
}

} // namespace quillo::kit
