#include "kit/dialog_items.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>

namespace quillo::kit {

void SETDLGITEM(QWidget* dialog, int id, const std::optional<QString>& text) {
    if (!dialog) return;
    QWidget* control = dialog->findChild<QWidget*>(QString::number(id));
    if (!control) return;
    const QString value = text.value_or(QString());
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        if (b->text() != value) b->setText(value);
    } else if (auto* l = qobject_cast<QLabel*>(control)) {
        if (l->text() != value) l->setText(value);
    } else if (auto* g = qobject_cast<QGroupBox*>(control)) {
        if (g->title() != value) g->setTitle(value);
    } else {
        control->setWindowTitle(value);
    }
    control->setAccessibleName(value);
}

namespace {

class PaintHook final : public QObject {
public:
    PaintHook(QWidget* w, std::function<void()> f) : QObject(w), m_f(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint || e->type() == QEvent::Show) m_f();
        return false;
    }

private:
    std::function<void()> m_f;
};

} // namespace

void onPaint(QWidget* widget, std::function<void()> relabel) {
    new PaintHook(widget, std::move(relabel));
}

} // namespace quillo::kit
