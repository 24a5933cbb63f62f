#include "app/library.h"

#include "guide/oem.h"
#include "settings/library_folders.h"
#include "settings/settings_keys.h"

#include <QMetaObject>

#include <atomic>
#include <filesystem>
#include <thread>
#include <utility>

namespace quillo {

/// One reading on its worker thread; `ended` is set when the thread is about to end.
struct Library::Reading {
    std::atomic<bool> ended = false;
    std::jthread thread;
};

Library::Library(Settings& settings, QObject* parent) : QObject(parent), m_settings(settings) {
    m_subscription = m_settings.subscribe([this](const SettingChange& change) {
        if (change.isWholeSection(kLibrarySection)) {
            if (m_started) refresh();
        } else if (change.is(kLastFileName)) {
            m_guideFolder = std::filesystem::path(std::string(change.value)).parent_path().string();
            if (m_started && libraryFolders(m_settings).empty()) refresh();
        }
    });
}

Library::~Library() {
    m_settings.unsubscribe(m_subscription);
    for (const auto& reading : m_readings)
        reading->thread.request_stop();
    // The jthreads join as they are released.
    m_readings.clear();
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
    releaseEnded();
    if (!m_readings.empty()) m_readings.back()->thread.request_stop();
    const unsigned number = ++m_lastNumber;
    m_reading = number;
    auto reading = std::make_unique<Reading>();
    std::atomic<bool>& ended = reading->ended;
    reading->thread =
        std::jthread([this, number, &ended, folders = folders(),
                      codePageOf = storedOrGuessedCodePages(m_settings)](std::stop_token stop) {
            std::vector<LibraryGuide> guides = scanLibraryWith(folders, codePageOf, stop);
            if (!stop.stop_requested())
                QMetaObject::invokeMethod(
                    this,
                    [this, number, guides = std::move(guides)]() mutable {
                        finish(number, std::move(guides));
                    },
                    Qt::QueuedConnection);
            ended = true;
        });
    m_readings.push_back(std::move(reading));
}

void Library::finish(unsigned number, std::vector<LibraryGuide> guides) {
    if (number != m_reading) return;
    m_reading = 0;
    releaseEnded();
    if (guides == m_guides) return;
    m_guides = std::move(guides);
    emit guidesChanged();
}

void Library::releaseEnded() {
    std::erase_if(m_readings,
                  [](const std::unique_ptr<Reading>& reading) { return reading->ended.load(); });
}

} // namespace quillo
