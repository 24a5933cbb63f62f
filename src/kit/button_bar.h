// A bar of 28 x 28 picture buttons with tooltips, in groups.
#pragma once

#include <QIcon>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace quillo::kit {

class ButtonBar final : public QToolBar {
    Q_OBJECT
public:
    explicit ButtonBar(QWidget* parent = nullptr);
    /// Adds a button named `name` (its object name); `group` puts a gap before it.
    QToolButton* addButton(const QString& name, const QIcon& icon, const QString& tooltip,
                           std::function<void()> action, bool group = false);
    QToolButton* button(const QString& name) const;
};

} // namespace quillo::kit
