// Choosing another guide: the open-guide dialog, help files handed to the desktop.
#include "app/application.h"

#include "kit/ui_services.h"
#include "select/help_viewer.h"
#include "select/listing.h"
#include "select/open_dialog.h"
#include "settings/mru_list.h"
#include "settings/open_error_text.h"
#include "settings/settings_keys.h"

#include <QFileInfo>

namespace quillo {

NgFile Application::readGuide(const QString& path) const {
    IniFile ini = settings();
    const std::string name = path.toStdString();
    return NgFile::probe(name, codePageTable(guideCodePage(ini, name)));
}

QString Application::OPENFILE(bool lStart, QString cFile) {
    if (m_state.lSearchRunning) {
        m_state.lStopSearch = true;
        return {};
    }
    if (!cFile.isEmpty() && !QFileInfo(cFile).isFile()) cFile.clear();
    if (cFile.isEmpty()) {
        select::SelectOptions options;
        options.winHelp = m_state.lWinHelp;
        options.alphaSort = m_state.lAlphaSort;
        options.identify = m_state.lIdentify;
        options.text = [this](int n) { return text(n); };
        options.drives = &m_state.aDrives;
        // The current guide's folder, case kept; without a guide the dialog starts at home.
        const QString start =
            m_state.oNg && !m_state.oNg->path().empty()
                ? QFileInfo(QString::fromStdString(m_state.oNg->path())).absolutePath()
                : QString();
        const QString chosen = select::CHOOSEFILE(frame(), start, options);
        if (chosen.isEmpty()) return {};
        if (select::isHelpFile(chosen.toStdString())) {
            select::openHelpFile(frame(), chosen, text(10));
            return {};
        }
        cFile = chosen;
    }
    if (lStart) {
        // No frame yet: check and record the choice; start-up opens the guide itself.
        if (const auto error = readGuide(cFile).error()) {
            const std::string reason = openErrorText(m_state.nLangBase, *error);
            kit::warningBox(nullptr, text(10),
                            cFile + QStringLiteral("\r\n") + QString::fromStdString(reason));
            return {};
        }
        IniFile ini = settings();
        setText(ini, kLastFileName, cFile.toStdString());
        MruList(ini).add(cFile.toStdString());
        return cFile;
    }
    return openGuide(cFile) ? cFile : QString();
}

} // namespace quillo
