/*
 * Builds a fixed tool bar of picture buttons, each tied to a QAction. Both ways of adding end in
 * the same function, which places any pending group gap, and button() finds a button again by its
 * object name.
 */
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

QToolButton* ButtonBar::addButton(QAction* action) {
    // The gap is added only when another button follows, so startGroup() called twice or at the
    // end leaves no stray separator.
    if (m_groupStarted && !actions().isEmpty()) addSeparator();
    m_groupStarted = false;
    auto* b = new QToolButton(this);
    b->setObjectName(action->objectName());
    b->setDefaultAction(action);
    b->setAccessibleName(action->toolTip());
    b->setAutoRaise(true);
    b->setFixedSize(28, 28);
    b->setFocusPolicy(Qt::NoFocus);
    // The accessible name is a copy and has to be renewed when the action changes; the connection
    // ends with the button.
    connect(action, &QAction::changed, b, [b, action] { b->setAccessibleName(action->toolTip()); });
    addWidget(b);
    return b;
}

void ButtonBar::startGroup() {
    m_groupStarted = true;
}

QToolButton* ButtonBar::addButton(const QString& name, const QIcon& icon, const QString& tooltip,
                                  std::function<void()> run) {
    // This action is a child of the bar and goes with it.
    auto* action = new QAction(icon, QString(), this);
    action->setObjectName(name);
    action->setToolTip(tooltip);
    connect(action, &QAction::triggered, this, [run = std::move(run)] {
        if (run) run();
    });
    return addButton(action);
}

QToolButton* ButtonBar::button(const QString& name) const {
    return findChild<QToolButton*>(name);
}

} // namespace quillo::kit
