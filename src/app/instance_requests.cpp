// The requests of the user's other Quillos: open a guide, search it, look a word up.
#include "app/application.h"
#include "app/caller_report.h"
#include "app/same_file.h"

#include "base/open_error_text.h"
#include "kit/file_names.h"

#include <QApplication>
#include <QDir>
#include <QScopedValueRollback>
#include <QThread>

#include <utility>

namespace quillo {

namespace {

/// `name` as the caller meant it: a relative path is taken in the caller's folder.
QString inCallerFolder(const QString& name, const QString& callerFolder) {
    if (name.isEmpty() || QDir::isAbsolutePath(name) || callerFolder.isEmpty()) return name;
    return QDir(callerFolder).filePath(name);
}

} // namespace

bool Application::isBusyForRequests() const {
    // An event loop inside the main one (a menu, a dialog, a drag) is left alone as well: what it
    // works on could close under it.
    return !m_frame || QApplication::activeModalWidget() || m_searchRun.isRunning() ||
           QThread::currentThread()->loopLevel() > 1;
}

instance::Reply Application::answerRequest(const instance::Request& request) {
    const Result<CommandLine> line = parseCommandLine(request.args);
    const Outcome done =
        line ? answer(*line, kit::fileNameText(request.callerFolder)) : Outcome(line.failure());
    return replyFor(m_texts, done);
}

Outcome Application::answer(const CommandLine& line, const QString& callerFolder) {
    // Look-ups sent again and again by an editor land in the windows they opened before.
    const QScopedValueRollback reusing(m_reusesShownViews, true);
    switch (line.action) {
    case CommandAction::Help:
    case CommandAction::Version:
    case CommandAction::ListBookmarks:
        // Answered by the caller itself; nothing to show here.
        return Done{};
    case CommandAction::LookUp: {
        LookUpRequest request{QString::fromUtf8(line.word), kit::fileNameText(line.guide),
                              line.fuzzy};
        // A guide named by its file name alone is found in the library, unless it is there.
        const QString inFolder = inCallerFolder(request.guide, callerFolder);
        if (fileExists(kit::fileNameBytes(inFolder))) request.guide = inFolder;
        bringFrameForward();
        return lookUp(request);
    }
    case CommandAction::Bookmark: {
        const Result<Bookmark> bookmark = bookmarkNumbered(line.bookmark);
        if (!bookmark) return bookmark.failure();
        bringFrameForward();
        if (!openBookmark(static_cast<std::size_t>(line.bookmark - 1)))
            return Failure{Text::BookmarkEntryMissing,
                           {std::to_string(line.bookmark), bookmark->guidePath}};
        return Done{};
    }
    case CommandAction::Show:
        break;
    }

    const QString guide = inCallerFolder(kit::fileNameText(line.guide), callerFolder);
    const QString search = QString::fromUtf8(line.search);
    const std::string guideBytes = kit::fileNameBytes(guide);
    const bool isOpenGuide = guide.isEmpty() || (m_guide && sameFile(m_guide->path(), guideBytes));
    // A guide that is not there leaves the open one, as at start; one that cannot be read is
    // refused with the reason, and nothing changes.
    if (!isOpenGuide && (fileExists(guideBytes) || !search.isEmpty())) {
        if (const auto error = readGuide(guide).error()) return openFailure(guide, *error);
        if (!openGuide(guide)) return Failure{Text::NoGuideOpened, {}, 1, true};
    }
    bringFrameForward();
    if (!search.isEmpty()) {
        // Nothing found beeps; the running Quillo never ends for it.
        const bool quits = std::exchange(m_quitIfNotFound, false);
        const bool found = searchWholeGuide(search);
        m_quitIfNotFound = quits;
        if (!found) return Failure{Text::LookUpNothingFound, {line.search}};
    }
    return Done{};
}

} // namespace quillo
