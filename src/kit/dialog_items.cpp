/*
 * Writes texts onto dialog controls, and lets a caller repeat that whenever a widget is shown or
 * painted. A button, label or group box is set only when its text differs, because a changed text
 * asks for another paint.
 */
#include "kit/dialog_items.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>

namespace quillo::kit {

void setControlText(QWidget* dialog, int id, const std::optional<QString>& text) {
    if (!dialog) return;
    // A missing id gives null here, which the other overload ignores.
    setControlText(dialog->findChild<QWidget*>(QString::number(id)), text);
}

void setControlText(QWidget* control, const std::optional<QString>& text) {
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
    // The widget is the hook's parent, so the hook is deleted with it.
    PaintHook(QWidget* w, std::function<void()> relabel)
        : QObject(w), m_relabel(std::move(relabel)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // Show comes before the first paint, so the labels are already current then.
        if (e->type() == QEvent::Paint || e->type() == QEvent::Show) m_relabel();
        return false;
    }

private:
    std::function<void()> m_relabel;
};

} // namespace

void onPaint(QWidget* widget, std::function<void()> relabel) {
    new PaintHook(widget, std::move(relabel));
}

} // namespace quillo::kit
