// A bar of 28 x 28 picture buttons with tooltips, in groups.
#pragma once

#include <QIcon>
#include <QToolBar>
#include <QToolButton>

#include <functional>

class QAction;

namespace quillo::kit {

class ButtonBar final : public QToolBar {
    Q_OBJECT
public:
    explicit ButtonBar(QWidget* parent = nullptr);

    /// Adds a button for `action`, named by the action's object name. A click triggers the
    /// action; the button shows the action's icon and tooltip (also as its accessible name) and
    /// is enabled while the action is. The bar does not take the action over.
    QToolButton* addButton(QAction* action);
    /// The next button added begins a new group: a gap is put before it, unless it is the first.
    void startGroup();
    /// Adds a button named `name` (its object name) that runs `run`: for a window's own commands,
    /// which no menu shares.
    QToolButton* addButton(const QString& name, const QIcon& icon, const QString& tooltip,
                           std::function<void()> run);

    /// The button named `name`, or null.
    QToolButton* button(const QString& name) const;

private:
    bool m_groupStarted = false;
};

} // namespace quillo::kit
