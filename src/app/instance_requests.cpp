// The requests of the user's other Quillos: open a guide, search it, look a word up.
#include "app/application.h"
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

kit::InstanceReply Application::answerRequest(const QStringList& args,
                                              const QString& callerFolder) {
    // Look-ups sent again and again by an editor land in the windows they opened before.
    const QScopedValueRollback reusing(m_reusesShownViews, true);
    const LookUpParse lookUpParse = parseLookUp(args);
    if (!lookUpParse.error.isEmpty()) return {1, lookUpParse.error};
    if (lookUpParse.request) {
        LookUpRequest request = *lookUpParse.request;
        // A guide named by its file name alone is found in the library, unless it is there.
        const QString inFolder = inCallerFolder(request.guide, callerFolder);
        if (fileExists(kit::fileNameBytes(inFolder))) request.guide = inFolder;
        bringFrameForward();
        return {lookUp(request), {}};
    }

    if (args.value(0) == QStringLiteral("--bookmark")) {
        bool isNumber = false;
        const int number = args.value(1).toInt(&isNumber);
        if (!isNumber || number < 1) return {1, {}};
        bringFrameForward();
        return {openBookmark(static_cast<std::size_t>(number - 1)) ? 0 : 1, {}};
    }

    const QString guide = inCallerFolder(args.value(0), callerFolder);
    const QString search = args.value(1);
    const std::string guideBytes = kit::fileNameBytes(guide);
    const bool isOpenGuide = guide.isEmpty() || (m_guide && sameFile(m_guide->path(), guideBytes));
    // A guide that is not there leaves the open one, as at start; one that cannot be read is
    // refused with the reason, and nothing changes.
    if (!isOpenGuide && (fileExists(guideBytes) || !search.isEmpty())) {
        if (const auto error = readGuide(guide).error())
            return {1, QStringLiteral("quillo: ") + guide + QStringLiteral(": ") +
                           QString::fromStdString(openErrorText(m_texts, *error))};
        if (!openGuide(guide)) return {1, {}};
    }
    bringFrameForward();
    if (!search.isEmpty()) {
        // Nothing found beeps; the running Quillo never ends for it.
        const bool quits = std::exchange(m_quitIfNotFound, false);
        searchWholeGuide(search);
        m_quitIfNotFound = quits;
    }
    return {0, {}};
}

void Application::bringFrameForward() {
    if (m_frame->isMinimized()) m_frame->showNormal();
    m_frame->raise();
    m_frame->activateWindow();
}

} // namespace quillo
