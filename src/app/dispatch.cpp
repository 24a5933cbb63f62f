// The one way an entry is opened in a view window.
#include "app/application.h"

#include "kit/ui_services.h"
#include "views/list_window.h"
#include "views/text_window.h"

namespace quillo {

void Application::Dispatch(int m, std::int32_t n, const QString& title, int pos) {
    if (n == kNoEntry || !m_state.oNg) return;
    if (m == -1 && linkTarget(n) == kNoEntry) return;
    if (m != -1 && m_state.oNg->menuCount() > 0 &&
        linkTarget(m_state.oNg->menuItemOffset(m, n)) == kNoEntry)
        return;
    PLEASEWAIT();
    NgEntry entry = m == -1 ? m_state.oNg->entryAt(n) : m_state.oNg->menuItemEntry(m, n);
    PLEASEWAIT();
    if (!entry.isRecord()) {
        // A link into nowhere (beyond the end of a damaged guide) shows nothing.
        kit::beep();
        return;
    }
    if (entry.isShort())
        SHOWSHORT(*this, pos, title, std::move(entry));
    else
        SHOWLONG(*this, pos, m == -1 ? QString() : title, std::move(entry));
}

} // namespace quillo
