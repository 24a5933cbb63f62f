// Choosing another guide: the open-guide dialog, help files handed to the desktop, and the
// switch to another guide.
#include "app/application.h"

#include "base/open_error_text.h"
#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "select/help_viewer.h"
#include "select/listing.h"
#include "select/open_dialog.h"
#include "settings/mru_list.h"
#include "settings/settings_keys.h"

#include <filesystem>

namespace quillo {

NgFile Application::readGuide(const QString& path) const {
    const std::string name = kit::fileNameBytes(path);
    return NgFile::probe(name, codePageTable(m_settings.guideCodePage(name)));
}

NgFile Application::openGuideAt(const QString& path) const {
    const std::string name = kit::fileNameBytes(path);
    return NgFile::opened(name, codePageTable(m_settings.guideCodePage(name)));
}

void Application::showOpenError(QWidget* parent, const QString& path, OpenError error) {
    kit::warningBox(parent, text(Text::Error),
                    path + QStringLiteral("\r\n") +
                        QString::fromStdString(openErrorText(m_texts, error)));
}

QString Application::chooseGuideFile() {
    select::SelectOptions options;
    options.winHelp = m_settings.logical(kWinHelp);
    options.alphaSort = m_settings.logical(kAlphaSort);
    options.identify = m_settings.logical(kIdentify);
    options.texts = &m_texts;
    options.drives = &m_drives;
    // The current guide's folder, case kept; without a guide the dialog starts at home.
    const QString start = m_guide && !m_guide->path().empty()
                              ? kit::fileNameText(std::filesystem::absolute(m_guide->path())
                                                      .lexically_normal()
                                                      .parent_path()
                                                      .string())
                              : QString();
    const QString chosen = select::chooseFile(frame(), m_settings, start, options);
    if (chosen.isEmpty()) return {};
    // A help file is shown by the desktop's viewer, not opened here.
    if (select::isHelpFile(kit::fileNameBytes(chosen))) {
        select::openHelpFile(frame(), chosen, m_texts);
        return {};
    }
    return chosen;
}

QString Application::chooseStartGuide() {
    // No frame yet: check and record the choice; start-up opens the guide itself.
    const QString file = chooseGuideFile();
    if (file.isEmpty()) return {};
    if (const auto error = readGuide(file).error()) {
        showOpenError(nullptr, file, *error);
        return {};
    }
    m_settings.setText(kLastFileName, kit::fileNameBytes(file));
    MruList(m_settings).add(kit::fileNameBytes(file));
    return file;
}

QString Application::chooseAndOpenGuide() {
    if (m_searchRun.isRunning()) {
        m_searchRun.requestStop();
        return {};
    }
    const QString file = chooseGuideFile();
    if (file.isEmpty()) return {};
    return openGuide(file) ? file : QString();
}

QString Application::openGuideFile(const QString& file) {
    if (m_searchRun.isRunning()) {
        m_searchRun.requestStop();
        return {};
    }
    if (!fileExists(kit::fileNameBytes(file))) return chooseAndOpenGuide();
    return openGuide(file) ? file : QString();
}

bool Application::openGuide(const QString& path) {
    if (m_searchRun.isRunning()) {
        m_searchRun.requestStop();
        return false;
    }
    NgFile opened = openGuideAt(path);
    // Opened before anything changes: a guide that cannot be read leaves everything as it was.
    if (const auto error = opened.error()) {
        showOpenError(frame(), path, *error);
        return false;
    }
    storeOpenWindows();
    if (!frame()->closeAll()) return false;
    if (m_guide) m_guide->close();
    m_guide = std::move(opened);
    m_codePage = m_settings.guideCodePage(kit::fileNameBytes(path));
    m_history.clear();
    m_settings.setText(kLastFileName, kit::fileNameBytes(path));
    MruList(m_settings).add(kit::fileNameBytes(path));
    frame()->setMenuBar(buildMenuBar(*m_guide));
    installGuide();
    if (!reopenStoredWindows()) openFirstEntryWithoutMenus();
    return true;
}

} // namespace quillo
