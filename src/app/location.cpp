// The way up from an entry, where the active window's entry belongs, and showing the windows
// again when the formatting setting changes.
#include "app/application.h"

#include "app/titles.h"
#include "views/list_window.h"
#include "views/text_window.h"

#include <QMdiSubWindow>

#include <algorithm>

namespace quillo {

void Application::GOUP(const NgEntry& entry) {
    const std::int32_t parent = linkTarget(entry.parent());
    if (parent == kNoEntry || !m_state.oNg) return;
    // The line the entry is reached from is current in a list; a text opens at its top.
    const bool list = m_state.oNg->entryAt(parent).isShort();
    Dispatch(-1, parent, QString(), list ? std::max(1, entry.parentLine()) : 0);
}

const NgEntry* Application::activeEntry() const {
    if (!frame()) return nullptr;
    QMdiSubWindow* sub = frame()->mdiArea()->activeSubWindow();
    if (!sub) return nullptr;
    if (const auto* list = qobject_cast<const ListWindow*>(sub->widget())) return &list->entry();
    if (const auto* text = qobject_cast<const TextWindow*>(sub->widget())) return &text->entry();
    return nullptr;
}

void Application::showFormatting() {
    if (!frame()) return;
    for (QMdiSubWindow* sub : frame()->views()) {
        if (auto* list = qobject_cast<ListWindow*>(sub->widget()))
            list->showRows();
        else if (auto* text = qobject_cast<TextWindow*>(sub->widget()))
            text->showText();
    }
}

void Application::showLocation() {
    if (!m_messageBar) return;
    const NgEntry* entry = activeEntry();
    if (!entry || !m_state.oNg || !m_state.oNg->menus()) {
        m_messageBar->setLocation(QString());
        return;
    }
    const QString title = QString::fromStdU16String(m_state.oNg->title());
    m_messageBar->setLocation(
        entryLocation(title, *m_state.oNg->menus(), entry->menu(), entry->menuItem()));
}

} // namespace quillo
