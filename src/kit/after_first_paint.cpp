#include "kit/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace quillo::kit {

namespace {

/// Watches a window for its first paint and then runs the action; owned by the window.
class FirstPaintWait final : public QObject {
public:
    FirstPaintWait(QWidget* window, int patienceMs, std::function<void()> action)
        : QObject(window), m_window(window), m_action(std::move(action)) {
        window->installEventFilter(this);
        QTimer::singleShot(patienceMs, this, [this] { runSoon(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Paint) runSoon();
        return false;
    }

private:
    void runSoon() {
        if (m_waiting) return;
        m_waiting = true;
        m_window->removeEventFilter(this);
        // After the paint event the frame is still to be flushed: the next turn comes after it.
        QTimer::singleShot(0, this, [this] {
            const std::function<void()> action = std::move(m_action);
            deleteLater();
            action();
        });
    }

    QWidget* m_window;
    std::function<void()> m_action;
    bool m_waiting = false;
};

} // namespace

void runAfterFirstPaint(QWidget* window, int patienceMs, std::function<void()> action) {
    new FirstPaintWait(window, patienceMs, std::move(action));
}

} // namespace quillo::kit
