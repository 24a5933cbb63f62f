// Answers a modal dialog from the test, once it is on screen.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quillo::testing {

/// Runs `answer` on the next modal dialog as soon as it is shown and exposed. A dialog that
/// the answer leaves open is rejected after five seconds, so that a failing test ends.
inline void answerModal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        if (!QTest::qWaitForWindowExposed(modal)) qWarning("the modal dialog was never exposed");
        answer(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            QTimer::singleShot(5000, dialog, [dialog] {
                qWarning("the answer left the dialog open");
                dialog->reject();
            });
    });
    timer->start();
}

} // namespace quillo::testing
