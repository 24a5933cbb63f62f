// The main window: an MDI area for the view windows, with an exit check, an init action and
// files dropped on it.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>

class QMimeData;

namespace quillo::kit {

/// The local file that dragged data names, the first when it names several; "" when it names
/// none (other URLs, folders and text do not count).
QString droppedFile(const QMimeData* data);

class MdiFrame final : public QMainWindow {
    Q_OBJECT
public:
    explicit MdiFrame(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_area; }
    /// Consulted before the frame closes, however the close was asked for; false keeps it open.
    void setExitCheck(std::function<bool()> check) { m_exitCheck = std::move(check); }
    /// Runs once, right after the frame is first shown.
    void setInitAction(std::function<void()> action) { m_initAction = std::move(action); }
    void setBackground(const QBrush& brush);
    /// Takes files dropped on the frame (or on a view that does not take them itself): only
    /// drags of a local file are accepted, and `action` gets it once the drop has ended.
    void setFileDropAction(std::function<void(const QString&)> action);

    /// Adds a view window; it is deleted when it closes.
    QMdiSubWindow* addView(QWidget* widget);
    /// Adds and shows a view window of about `wanted` size, kept inside the area, beside the
    /// active view where the area has room for it (see placeBeside()); maximised when a view
    /// already open is.
    QMdiSubWindow* showView(QWidget* widget, const QIcon& icon, QSize wanted);
    /// Moves `view` so that it lies inside the area, as far as its size allows.
    void keepInside(QMdiSubWindow* view) const;
    /// The view windows, the most recently opened first.
    QList<QMdiSubWindow*> views() const;
    bool anyViewMaximized() const;

    void cascade();
    /// Windows one above another, each as wide as the area.
    void tileHorizontal() { tile(Qt::Vertical); }
    /// Windows side by side, each as high as the area.
    void tileVertical() { tile(Qt::Horizontal); }
    void iconizeAll();
    void restoreAll();
    /// Closes the views newest first; false when one refused.
    bool closeAll();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// Lays the windows out one after another along `direction`, filling the area across it.
    void tile(Qt::Orientation direction);

    QMdiArea* m_area;
    std::function<bool()> m_exitCheck;
    std::function<void()> m_initAction;
    std::function<void(const QString&)> m_dropAction;
    bool m_initDone = false;
};

/// Closes the view window that holds `widget` (or the widget itself when it stands alone).
void closeView(QWidget* widget);

} // namespace quillo::kit
