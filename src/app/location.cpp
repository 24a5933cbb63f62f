// Where the active window's entry belongs, shown in the message bar.
#include "app/application.h"

#include "search/quick_find_field.h"
#include "views/hit_list_window.h"
#include "views/list_window.h"
#include "views/text_window.h"
#include "views/titles.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace quillo {

// Null without a frame or an active window, and when that window shows neither a list nor a text;
// callers must check.
const NgEntry* Application::activeEntry() const {
    if (!frame()) return nullptr;
    QMdiSubWindow* sub = frame()->mdiArea()->activeSubWindow();
    if (!sub) return nullptr;
    if (const auto* list = qobject_cast<const ListWindow*>(sub->widget())) return &list->entry();
    if (const auto* text = qobject_cast<const TextWindow*>(sub->widget())) return &text->entry();
    return nullptr;
}

void Application::showLocation() {
    if (!m_messageBar) return;
    // A hit list shows its current hit's place, or its quick find field's current result.
    QMdiSubWindow* sub = frame() ? frame()->mdiArea()->activeSubWindow() : nullptr;
    // Hit lists are handled before activeEntry(), which looks only for list and text windows.
    if (const auto* hits = sub ? qobject_cast<const HitListWindow*>(sub->widget()) : nullptr) {
        const auto* field = hits->findChild<const QuickFindField*>();
        // The field counts only while the keyboard focus is inside it. With no focus widget at all
        // the test is false, and the current hit's place is shown.
        const bool finding = field && field->isAncestorOf(QApplication::focusWidget());
        m_messageBar->setLocation(finding ? field->currentDescription() : hits->currentPlace());
        return;
    }
    const NgEntry* entry = activeEntry();
    // The place is named from the open guide's title and menus, so without them the bar is
    // emptied; otherwise the place of the window active before would stay.
    if (!entry || !m_guide || !m_guide->menus()) {
        m_messageBar->setLocation(QString());
        return;
    }
    const QString title = QString::fromStdU16String(m_guide->title());
    m_messageBar->setLocation(
        entryLocation(title, *m_guide->menus(), entry->menu(), entry->menuItem()));
}

} // namespace quillo
