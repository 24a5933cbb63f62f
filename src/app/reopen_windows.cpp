// Picking up where one left off: the open list and text windows of a guide, stored when it is
// left and opened again with it.
#include "app/application.h"

#include "settings/settings_keys.h"
#include "settings/window_sessions.h"
#include "views/list_window.h"
#include "views/text_window.h"

#include <QMdiSubWindow>

namespace quillo {

namespace {

StoredWindowState stateOf(const QMdiSubWindow* sub) {
    if (sub->isMinimized()) return StoredWindowState::Minimized;
    if (sub->isMaximized()) return StoredWindowState::Maximized;
    return StoredWindowState::Normal;
}

/// `sub` as `stored` left it: its place and size, minimised or maximised.
void restoreWindow(kit::MdiFrame& frame, QMdiSubWindow* sub, const StoredWindow& stored) {
    switch (stored.state) {
    case StoredWindowState::Maximized:
        sub->showMaximized();
        return;
    case StoredWindowState::Minimized:
        sub->setGeometry(stored.left, stored.top, stored.width, stored.height);
        sub->showMinimized();
        return;
    case StoredWindowState::Normal:
        // A window opened while another is maximised is maximised with it, as any new one is.
        if (sub->isMaximized()) return;
        sub->setGeometry(stored.left, stored.top, stored.width, stored.height);
        frame.keepInside(sub);
        return;
    }
}

} // namespace

void Application::storeOpenWindows() {
    if (!m_guide || !m_frame || !m_settings.peekLogical(kReopenWindows)) return;
    QList<QMdiSubWindow*> order = m_frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    // The window in front is stored last, so that it is opened last and stays in front.
    if (QMdiSubWindow* active = m_frame->mdiArea()->activeSubWindow()) {
        order.removeAll(active);
        order.append(active);
    }
    std::vector<StoredWindow> windows;
    for (QMdiSubWindow* sub : order) {
        StoredWindow stored;
        if (const auto* list = qobject_cast<ListWindow*>(sub->widget())) {
            stored.kind = StoredWindowKind::List;
            stored.offset = list->entry().offset();
            stored.line = list->current();
        } else if (const auto* text = qobject_cast<TextWindow*>(sub->widget())) {
            stored.kind = StoredWindowKind::Text;
            stored.offset = text->entry().offset();
            stored.line = text->view()->caret();
        } else {
            continue;
        }
        const QRect place = sub->geometry();
        stored.left = place.left();
        stored.top = place.top();
        stored.width = place.width();
        stored.height = place.height();
        stored.state = stateOf(sub);
        stored.title = sub->windowTitle().toStdString();
        windows.push_back(std::move(stored));
    }
    storeWindows(m_settings, m_guide->path(), windows);
}

bool Application::reopenStoredWindows() {
    if (!m_guide || !m_frame || !m_settings.peekLogical(kReopenWindows)) return false;
    QMdiSubWindow* front = nullptr;
    for (const StoredWindow& stored : storedWindows(m_settings, m_guide->path())) {
        if (linkTarget(stored.offset) == kNoEntry) continue;
        NgEntry entry = m_guide->entryAt(stored.offset);
        // An entry that no longer reads, or reads as the other kind, is passed over.
        const bool isList = stored.kind == StoredWindowKind::List;
        if (!entry.isRecord() || entry.isShort() != isList) continue;
        const QString title = QString::fromStdString(stored.title);
        if (isList)
            showList(std::move(entry), title, stored.line);
        else
            showText(std::move(entry), title, stored.line);
        front = m_frame->views().front();
        restoreWindow(*m_frame, front, stored);
    }
    if (!front) return false;
    m_frame->mdiArea()->setActiveSubWindow(front);
    return true;
}

} // namespace quillo
