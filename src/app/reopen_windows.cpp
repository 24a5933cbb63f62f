// Picking up where one left off: the open list and text windows of a guide, stored when it is
// left and opened again with it.
#include "app/application.h"

#include "settings/settings_keys.h"
#include "settings/window_sessions.h"
#include "views/list_window.h"
#include "views/text_window.h"

#include <QMdiSubWindow>
#include <QTimer>

#include <memory>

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
    // Left before all were open again, the stored windows stay for the next time.
    if (!m_guide || !m_frame || m_reopening || !m_settings.peekLogical(kReopenWindows)) return;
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
    ++m_reopenRun;
    m_reopening = false;
    if (!m_guide || !m_frame || !m_settings.peekLogical(kReopenWindows)) return false;
    auto windows = std::make_shared<std::vector<StoredWindow>>();
    for (StoredWindow& stored : storedWindows(m_settings, m_guide->path())) {
        if (linkTarget(stored.offset) == kNoEntry) continue;
        // An entry that no longer reads, or reads as the other kind, is passed over.
        const NgEntry entry = m_guide->entryAt(stored.offset);
        if (entry.isRecord() && entry.isShort() == (stored.kind == StoredWindowKind::List))
            windows->push_back(std::move(stored));
    }
    if (windows->empty()) return false;
    m_reopening = true;
    reopenWindow(std::move(windows), 0, m_reopenRun);
    return true;
}

void Application::reopenWindow(std::shared_ptr<const std::vector<StoredWindow>> windows,
                               std::size_t next, unsigned run) {
    // A closed frame ends the reopening; what is stored stays for the next time.
    if (run != m_reopenRun || !m_guide || !m_frame || !m_frame->isVisible()) return;
    const StoredWindow& stored = (*windows)[next];
    const QString title = QString::fromStdString(stored.title);
    if (stored.kind == StoredWindowKind::List)
        showList(m_guide->entryAt(stored.offset), title, stored.line);
    else
        showText(m_guide->entryAt(stored.offset), title, stored.line);
    QMdiSubWindow* opened = m_frame->views().front();
    restoreWindow(*m_frame, opened, stored);
    if (next + 1 == windows->size()) {
        m_reopening = false;
        m_frame->mdiArea()->setActiveSubWindow(opened);
        return;
    }
    QTimer::singleShot(0, m_frame.get(), [this, windows = std::move(windows), next, run] {
        reopenWindow(windows, next + 1, run);
    });
}

} // namespace quillo
