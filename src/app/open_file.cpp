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
    const std::string name = path.toStdString();
    return NgFile::probe(name, codePageTable(m_settings.guideCodePage(name)));
}

void Application::showOpenError(QWidget* parent, const QString& path, OpenError error) {
    kit::warningBox(parent, text(Text::Error),
                    path + QStringLiteral("\r\n") +
                        QString::fromStdString(openErrorText(m_texts, error)));
}

QString Application::OPENFILE(bool lStart, QString cFile) {
    if (m_state.lSearchRunning) {
        m_state.lStopSearch = true;
        return {};
    }
    if (!cFile.isEmpty() && !QFileInfo(cFile).isFile()) cFile.clear();
    if (cFile.isEmpty()) {
        select::SelectOptions options;
        options.winHelp = m_settings.logical(kWinHelp);
        options.alphaSort = m_settings.logical(kAlphaSort);
        options.identify = m_settings.logical(kIdentify);
        options.texts = &m_texts;
        options.drives = &m_state.aDrives;
        // The current guide's folder, case kept; without a guide the dialog starts at home.
        const QString start =
            m_state.oNg && !m_state.oNg->path().empty()
                ? QFileInfo(QString::fromStdString(m_state.oNg->path())).absolutePath()
                : QString();
        const QString chosen = select::chooseFile(frame(), m_settings, start, options);
        if (chosen.isEmpty()) return {};
        if (select::isHelpFile(chosen.toStdString())) {
            select::openHelpFile(frame(), chosen, m_texts);
            return {};
        }
        cFile = chosen;
    }
    if (lStart) {
        // No frame yet: check and record the choice; start-up opens the guide itself.
        if (const auto error = readGuide(cFile).error()) {
            showOpenError(nullptr, cFile, *error);
            return {};
        }
        m_settings.setText(kLastFileName, cFile.toStdString());
        MruList(m_settings).add(cFile.toStdString());
        return cFile;
    }
    return openGuide(cFile) ? cFile : QString();
}

} // namespace quillo
