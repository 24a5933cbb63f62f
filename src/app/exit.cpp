// The exit check.
#include "app/application.h"

#include "app/cell_size.h"
#include "base/version.h"
#include "kit/ui_services.h"
#include "settings/settings_keys.h"

namespace quillo {

bool Application::confirmExit() {
    bool result = true;
    // A look-up that found nothing ends the program by itself; there is nobody to ask.
    if (!m_quitting && m_settings.logical(kConfirmExit))
        result = kit::questionBox(frame(), text(Text::Exit),
                                  text(Text::ExitQuestion) + QStringLiteral("\r\n") +
                                      QString::fromStdString(nameAndVersion()));
    if (result && frame() && !frame()->isMinimized() && !frame()->isMaximized()) {
        const QRect r = frame()->geometry();
        m_settings.setIntegers({{kPositionTop, r.top() / kCellHeight},
                                {kPositionLeft, r.left() / kCellWidth},
                                {kPositionBottom, (r.top() + r.height()) / kCellHeight},
                                {kPositionRight, (r.left() + r.width()) / kCellWidth}});
    }
    if (m_searchRun.isRunning()) {
        result = false;
        m_searchRun.requestStop();
    }
    // A run that ends on its own (a look-up that found nothing) leaves the stored windows alone.
    if (result && !m_quitting) storeOpenWindows();
    return result;
}

} // namespace quillo
