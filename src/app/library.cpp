/*
 * Readings run on a worker thread from copies of the folders and stored code pages, and finish()
 * takes their result. They start with a call of refresh() or, once that has happened, with a
 * change in the settings that affects the folders.
 */
#include "app/library.h"

#include "guide/oem.h"
#include "settings/library_folders.h"
#include "settings/settings_keys.h"

#include <filesystem>
#include <utility>

namespace quillo {

Library::Library(Settings& settings, QObject* parent) : QObject(parent), m_settings(settings) {
    m_subscription = m_settings.subscribe([this](const SettingChange& change) {
        if (change.isWholeSection(kLibrarySection)) {
            if (m_started) refresh();
        } else if (change.is(kLastFileName)) {
            // Noted even before the first refresh(), which may need it: "/g/a.ng" gives "/g".
            m_guideFolder = std::filesystem::path(std::string(change.value)).parent_path().string();
            if (m_started && libraryFolders(m_settings).empty()) refresh();
        }
    });
}

Library::~Library() {
    // The callback holds `this`, so it must not outlive the library.
    m_settings.unsubscribe(m_subscription);
}

CodePageOfGuide storedOrGuessedCodePages(const Settings& settings) {
    return [stored = settings.storedCodePages()](const std::string& path) {
        return codePageTable(stored.codePageOf(path));
    };
}

std::vector<std::string> Library::folders() const {
    std::vector<std::string> stored = libraryFolders(m_settings);
    if (stored.empty() && !m_guideFolder.empty()) stored.push_back(m_guideFolder);
    return stored;
}

void Library::refresh() {
    m_started = true;
    m_reading.start([folders = folders(),
                     codePageOf = storedOrGuessedCodePages(m_settings)](std::stop_token stop) {
        return scanLibraryWith(folders, codePageOf, stop);
    });
}

void Library::finish(std::vector<LibraryGuide> guides) {
    // A reading that finds the same guides again emits nothing.
    if (guides == m_guides) return;
    m_guides = std::move(guides);
    emit guidesChanged();
}

} // namespace quillo
