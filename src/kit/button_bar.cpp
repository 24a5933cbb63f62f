#include "kit/button_bar.h"

#include <QAction>

namespace quillo::kit {

ButtonBar::ButtonBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(28, 28));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QToolButton* ButtonBar::addButton(const QString& name, const QIcon& icon, const QString& tooltip,
                                  std::function<void()> action, bool group) {
    if (group && !actions().isEmpty()) addSeparator();
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setAutoRaise(true);
    b->setFixedSize(28, 28);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    addWidget(b);
    return b;
}

QToolButton* ButtonBar::button(const QString& name) const {
    return findChild<QToolButton*>(name);
}

} // namespace quillo::kit
