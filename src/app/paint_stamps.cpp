// The first paint of each view window, stamped in a file for benchmarks.
#include "app/paint_stamps.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMdiSubWindow>
#include <QSet>

#include <chrono>

namespace quillo {

namespace {

class PaintStamps final : public QObject {
public:
    explicit PaintStamps(QString file) : QObject(qApp), m_file(std::move(file)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<QMdiSubWindow*>(watched) &&
            !m_painted.contains(watched)) {
            m_painted.insert(watched);
            connect(watched, &QObject::destroyed, this,
                    [this, watched] { m_painted.remove(watched); });
            stamp();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void stamp() const {
        using namespace std::chrono;
        const auto now =
            duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        QFile file(m_file);
        if (file.open(QIODevice::Append)) file.write(QByteArray::number(qint64(now)) + '\n');
    }

    QString m_file;
    QSet<QObject*> m_painted;
};

} // namespace

void installPaintStamps() {
    const QString file = qEnvironmentVariable(kPaintStampsVariable);
    if (file.isEmpty()) return;
    qApp->installEventFilter(new PaintStamps(file));
}

} // namespace quillo
