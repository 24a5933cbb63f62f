#include "kit/ui_services.h"

#include <QApplication>
#include <QMessageBox>

namespace quillo::kit {

namespace {

MessageHandler& handler() {
    static MessageHandler h;
    return h;
}

int& beeps() {
    static int n = 0;
    return n;
}

} // namespace

MessageHandler setMessageHandler(MessageHandler h) {
    MessageHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void warningBox(QWidget* parent, const QString& caption, const QString& text) {
    if (handler()) {
        handler()(MessageKind::Warning, caption, text);
        return;
    }
    QMessageBox::warning(parent, caption, text);
}

void infoBox(QWidget* parent, const QString& caption, const QString& text) {
    if (handler()) {
        handler()(MessageKind::Information, caption, text);
        return;
    }
    QMessageBox::information(parent, caption, text);
}

bool questionBox(QWidget* parent, const QString& caption, const QString& text) {
    if (handler()) return handler()(MessageKind::Question, caption, text);
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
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
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void restoreAllCursors() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace quillo::kit
