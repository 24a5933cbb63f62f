#include "kit/first_paint_probe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace quillo::kit {

namespace {

class FirstPaintProbe final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_seen) {
            m_seen = true;
            // The paint event comes in the middle of the frame's drawing; the timer's turn
            // comes once the whole frame is drawn and flushed to the window.
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("first-paint %lld\n",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

void installFirstPaintProbe() {
    if (!qEnvironmentVariableIsSet("QUILLO_FIRST_PAINT_PROBE")) return;
    qApp->installEventFilter(new FirstPaintProbe(qApp));
}

} // namespace quillo::kit
