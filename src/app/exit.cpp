// The exit check.
#include "app/application.h"

#include "kit/ui_services.h"
#include "settings/settings_keys.h"
#include "settings/version.h"

namespace quillo {

bool Application::QueryExit() {
    IniFile ini = settings();
    bool result = true;
    // A look-up that found nothing ends the program by itself; there is nobody to ask.
    if (m_state.lConfirmExit && !m_quitting)
        result = kit::questionBox(frame(), text(Text::Exit),
                                  text(Text::ExitQuestion) + QStringLiteral("\r\n") +
                                      QString::fromStdString(nameAndVersion()));
    if (result && frame() && !frame()->isMinimized() && !frame()->isMaximized()) {
        const QRect r = frame()->geometry();
        setInt(ini, kPositionTop, r.top() / 16);
        setInt(ini, kPositionLeft, r.left() / 8);
        setInt(ini, kPositionBottom, (r.top() + r.height()) / 16);
        setInt(ini, kPositionRight, (r.left() + r.width()) / 8);
    }
    if (m_state.lSearchRunning) {
        result = false;
        m_state.lStopSearch = true;
    }
    return result;
}

} // namespace quillo
