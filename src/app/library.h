// The guide library of the run: the guides in its folders, read in the background.
#pragma once

#include "app/newest_build.h"
#include "match/library_scan.h"
#include "settings/settings.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace quillo {

/// The code page of each guide as the settings hold them now: the one stored for it, else the
/// guess of its texts; for readers of many guides on other threads.
CodePageOfGuide storedOrGuessedCodePages(const Settings& settings);

/// The guides of the library, read on a worker thread so that reading them never holds up the
/// user interface. The folders are those stored in the settings (see libraryFolders()), or,
/// when none is stored, the folder of the open guide. The open guide is the one last written
/// as kLastFileName through the settings, as the application does whenever it opens one.
///
/// Nothing is read until the first refresh(); from then on, a change of the stored folders, or a
/// guide opened while none is stored, reads the library again on its own. Everything here is
/// used on the thread that made the object, which must run an event loop.
class Library final : public QObject {
    Q_OBJECT
public:
    /// The library of `settings`, which must outlive it.
    explicit Library(Settings& settings, QObject* parent = nullptr);
    /// Stops the reading under way and waits for its thread to end.
    ~Library() override;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    /// Starts reading the library's folders as they are now on a worker thread. A reading
    /// under way is stopped and its result dropped: only the newest reading's result counts.
    void refresh();

    /// The guides the last finished reading found, in folder order (see scanLibrary()).
    const std::vector<LibraryGuide>& guides() const { return m_guides; }
    /// The folders the library is read from: the stored ones, else the open guide's folder
    /// (none before a guide was opened).
    std::vector<std::string> folders() const;
    /// True from refresh() until its result is in.
    bool isReading() const { return m_reading.isRunning(); }

signals:
    /// The guides changed: a reading finished with other guides than before.
    void guidesChanged();

private:
    /// Takes the guides found by the newest reading.
    void finish(std::vector<LibraryGuide> guides);

    Settings& m_settings;
    Settings::ListenerId m_subscription = 0;
    std::string m_guideFolder;
    std::vector<LibraryGuide> m_guides;
    bool m_started = false;
    // Last: its threads are stopped and joined first.
    NewestBuild<std::vector<LibraryGuide>> m_reading{
        this, [this](std::vector<LibraryGuide> guides) { finish(std::move(guides)); }};
};

} // namespace quillo
