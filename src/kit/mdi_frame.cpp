/*
 * Holds view windows in an MDI area that is the frame's central widget, and sizes, places and
 * tiles them against the area's viewport. The drag and drop handlers share one test,
 * droppedFile(), and a dropped file reaches the stored action from the event loop. Closing the
 * frame first asks the exit check and then closes the views, and either can keep it open.
 */
#include "kit/mdi_frame.h"

#include "kit/view_placement.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace quillo::kit {

MdiFrame::MdiFrame(QWidget* parent) : QMainWindow(parent), m_area(new QMdiArea(this)) {
    m_area->setObjectName("mdiArea");
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
}

void MdiFrame::setBackground(const QBrush& brush) {
    m_area->setBackground(brush);
}

QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    // A web address, a folder and then two files give the first of the files. The disk is asked,
    // so a path that no longer exists is passed over.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) return url.toLocalFile();
    return {};
}

void MdiFrame::setFileDropAction(std::function<void(const QString&)> action) {
    m_dropAction = std::move(action);
    // An empty function switches drops off again.
    setAcceptDrops(static_cast<bool>(m_dropAction));
}

void MdiFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (m_dropAction && !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MdiFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (m_dropAction && !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MdiFrame::dropEvent(QDropEvent* event) {
    const QString file = m_dropAction ? droppedFile(event->mimeData()) : QString();
    if (file.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Later, so that the program the file came from is not kept waiting by the guide being
    // opened or by a message about it.
    QTimer::singleShot(0, this, [this, file] {
        // Tested again because the action may have been cleared since the drop. With `this` as
        // context, the call lapses if the frame is destroyed first.
        if (m_dropAction) m_dropAction(file);
    });
}

QMdiSubWindow* MdiFrame::addView(QWidget* widget) {
    QMdiSubWindow* sub = m_area->addSubWindow(widget);
    // A pointer to the view, or to the widget in it, must not be kept past its closing.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

QMdiSubWindow* MdiFrame::showView(QWidget* widget, const QIcon& icon, QSize wanted) {
    // This and the active view are read before the new window joins the area, so they describe the
    // views open until then.
    const bool maximized = anyViewMaximized();
    QMdiSubWindow* from = m_area->activeSubWindow();
    QMdiSubWindow* sub = addView(widget);
    sub->setWindowIcon(icon);
    const QSize area = m_area->viewport()->size();
    // In an area of 1000 by 700, a wanted 1200 by 150 becomes 960 by 200. The inner max() keeps
    // the upper bound from falling below the lower, which std::clamp() requires: an area 300 wide
    // gives exactly 320.
    sub->resize(std::clamp(wanted.width(), 320, std::max(320, area.width() - 40)),
                std::clamp(wanted.height(), 200, std::max(200, area.height() - 40)));
    if (maximized) {
        sub->showMaximized();
    } else {
        sub->show();
        keepInside(sub);
        // The new window stands beside the one it was opened from when the area has room.
        if (from && from->isVisible() && !from->isMinimized())
            if (const auto corner = placeBeside(area, from->geometry(), sub->size()))
                sub->move(*corner);
    }
    return sub;
}

void closeView(QWidget* widget) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget()))
        sub->close();
    else
        widget->close();
}

void MdiFrame::keepInside(QMdiSubWindow* view) const {
    const QSize area = m_area->viewport()->size();
    const QRect g = view->geometry();
    // In an area 800 wide, a view 400 wide at 500 moves to 400. One 900 wide would get -100, which
    // max() turns into 0, so its left edge stays in sight.
    const int x = std::max(0, std::min(g.x(), area.width() - g.width()));
    const int y = std::max(0, std::min(g.y(), area.height() - g.height()));
    if (x != g.x() || y != g.y()) view->move(x, y);
}

QList<QMdiSubWindow*> MdiFrame::views() const {
    QList<QMdiSubWindow*> list = m_area->subWindowList(QMdiArea::CreationOrder);
    std::reverse(list.begin(), list.end());
    return list;
}

bool MdiFrame::anyViewMaximized() const {
    const auto list = m_area->subWindowList();
    return std::any_of(list.begin(), list.end(),
                       [](const QMdiSubWindow* w) { return w->isMaximized(); });
}

void MdiFrame::cascade() {
    m_area->cascadeSubWindows();
}

void MdiFrame::tile(Qt::Orientation direction) {
    QList<QMdiSubWindow*> list;
    // Minimised views are left as they are and take no share of the area.
    for (auto* w : m_area->subWindowList(QMdiArea::CreationOrder))
        if (!w->isMinimized()) list.append(w);
    if (list.isEmpty()) return;
    const QRect area = m_area->viewport()->rect();
    const int n = static_cast<int>(list.size());
    // The division rounds down: three windows in a height of 700 get 233 each, at 0, 233 and 466,
    // and one pixel stays free. With more windows than pixels each still gets 1.
    const int step = std::max(1, (direction == Qt::Vertical ? area.height() : area.width()) / n);
    for (int i = 0; i < n; ++i) {
        list[i]->showNormal();
        list[i]->setGeometry(direction == Qt::Vertical ? QRect(0, i * step, area.width(), step)
                                                       : QRect(i * step, 0, step, area.height()));
    }
}

void MdiFrame::iconizeAll() {
    for (auto* w : m_area->subWindowList(QMdiArea::CreationOrder))
        w->showMinimized();
}

void MdiFrame::restoreAll() {
    for (auto* w : m_area->subWindowList(QMdiArea::CreationOrder))
        w->showNormal();
}

bool MdiFrame::closeAll() {
    // views() returns a list of its own, so closing does not disturb the loop. Views closed before
    // one refuses stay closed.
    for (QMdiSubWindow* w : views())
        if (!w->close()) return false;
    return true;
}

void MdiFrame::closeEvent(QCloseEvent* event) {
    // Asked before any view closes, so a refusal here leaves them all open.
    if (m_exitCheck && !m_exitCheck()) {
        event->ignore();
        return;
    }
    if (!closeAll()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MdiFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A frame can be shown many times, for instance after being hidden; the flag keeps the init
    // action to the first.
    if (m_initDone) return;
    m_initDone = true;
    if (m_initAction) QTimer::singleShot(0, this, [this] { m_initAction(); });
}

} // namespace quillo::kit
