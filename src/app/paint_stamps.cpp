// The first paint of each view window, and of each view window made the active one, stamped in
// a file for benchmarks.
#include "app/paint_stamps.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>

#include <chrono>

namespace quillo {

namespace {

class PaintStamps final : public QObject {
public:
    explicit PaintStamps(QString file) : QObject(qApp), m_file(std::move(file)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
        if (auto* view = qobject_cast<QMdiSubWindow*>(watched); view && !m_painted.contains(view)) {
            m_painted.insert(view);
            connect(view, &QObject::destroyed, this, [this, view] { m_painted.remove(view); });
            stamp(view);
        } else if (QMdiSubWindow* within = viewOf(watched);
                   within && within != m_lastActive && within->mdiArea() &&
                   within->mdiArea()->activeSubWindow() == within) {
            stamp(within);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The view window `object` is or is in, or null.
    static QMdiSubWindow* viewOf(QObject* object) {
        for (; object; object = object->parent())
            if (auto* view = qobject_cast<QMdiSubWindow*>(object)) return view;
        return nullptr;
    }

    void stamp(QMdiSubWindow* view) {
        if (view->mdiArea() && view->mdiArea()->activeSubWindow() == view) m_lastActive = view;
        using namespace std::chrono;
        const auto now =
            duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        QFile file(m_file);
        if (file.open(QIODevice::Append)) file.write(QByteArray::number(qint64(now)) + '\n');
    }

    QString m_file;
    QSet<QObject*> m_painted;
    QPointer<QMdiSubWindow> m_lastActive; // the active view window stamped last
};

} // namespace

void installPaintStamps() {
    const QString file = qEnvironmentVariable(kPaintStampsVariable);
    if (file.isEmpty()) return;
    qApp->installEventFilter(new PaintStamps(file));
}

} // namespace quillo
