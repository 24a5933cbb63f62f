// The exit check.
#include "app/application.h"

#include "kit/ui_services.h"
#include "settings/settings_keys.h"

namespace quillo {

bool Application::QueryExit() {
    bool result = true;
    // A look-up that found nothing ends the program by itself; there is nobody to ask.
    if (!m_quitting && m_settings.logical(kConfirmExit))
        result = kit::questionBox(frame(), text(50), text(40) + QStringLiteral("\r\nQuillo 2.1c"));
    if (result && frame() && !frame()->isMinimized() && !frame()->isMaximized()) {
        const QRect r = frame()->geometry();
        m_settings.setInteger(kPositionTop, r.top() / 16);
        m_settings.setInteger(kPositionLeft, r.left() / 8);
        m_settings.setInteger(kPositionBottom, (r.top() + r.height()) / 16);
        m_settings.setInteger(kPositionRight, (r.left() + r.width()) / 8);
    }
    if (m_state.lSearchRunning) {
        result = false;
        m_state.lStopSearch = true;
    }
    return result;
}

} // namespace quillo
