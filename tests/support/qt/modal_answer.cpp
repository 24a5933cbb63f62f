/*
 * Polls for the active modal widget from a zero-interval timer and hands it to a callback. A
 * dialog's exec() blocks its caller but runs an event loop, in which the timer keeps firing, so
 * whenModal() has to be called before the dialog opens.
 */
#include "support/qt/modal_answer.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace quillo::testing {

void whenModal(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    // Shared because the lambda holding it outlives this call. The five seconds count from here,
    // not from the dialog's opening.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, clock, matches = std::move(matches), answer = std::move(answer)] {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal && matches(modal)) {
                             // Waiting for exposure processes events, so a timer still running
                             // could answer the same dialog twice.
                             timer->stop();
                             timer->deleteLater();
                             if (!QTest::qWaitForWindowExposed(modal))
                                 qWarning("the modal dialog was never exposed");
                             answer(modal);
                             if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                                 QPointer<QDialog> guard(dialog);
                                 // With the dialog as context, the call is dropped if the dialog
                                 // is destroyed first.
                                 QTimer::singleShot(5000, dialog, [guard] {
                                     if (guard && guard->isVisible()) {
                                         qWarning("the answer left the dialog open");
                                         guard->reject();
                                     }
                                 });
                             }
                         } else if (clock->elapsed() > 5000) {
                             timer->stop();
                             timer->deleteLater();
                             if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                             qWarning("the expected modal dialog did not appear");
                         }
                     });
    timer->start();
}

void answerModal(std::function<void(QWidget*)> answer) {
    whenModal([](QWidget*) { return true; }, std::move(answer));
}

} // namespace quillo::testing
