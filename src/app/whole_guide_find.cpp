// The search through the whole guide, and the search context the views' searches share.
#include "app/application.h"

#include "app/wait_cursor.h"
#include "kit/ui_services.h"
#include "search/global_find.h"
#include "search/searching_dialog.h"
#include "settings/settings_keys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace quillo {

SearchContext Application::searchContext(QWidget* parent) {
    SearchContext ctx;
    ctx.parent = parent;
    ctx.searchText = &m_searchMemory.text;
    ctx.searchPosition = &m_searchMemory.position;
    ctx.texts = &m_texts;
    // The walk lets events through, so the window that asked for it may be closed meanwhile:
    // it starts once that window's handler has returned.
    ctx.runGlobal = [this](const QString& seek) {
        QMetaObject::invokeMethod(
            frame(), [this, seek] { searchWholeGuide(seek); }, Qt::QueuedConnection);
    };
    ctx.beep = [] { kit::beep(); };
    return ctx;
}

bool Application::searchWholeGuide(const QString& text) {
    // One walk at a time: the windows stay usable while it runs, but a second one waits.
    if (!m_guide || !m_searchRun.begin()) {
        kit::beep();
        return false;
    }
    // Held weakly: Cancel closes the dialog at once, and it may be gone when the walk ends.
    QPointer<SearchingDialog> progress = new SearchingDialog(
        frame(), this->text(Text::Search), this->text(Text::PleaseWait) + QStringLiteral("..."),
        this->text(Text::Cancel), [this] { m_searchRun.requestStop(); });
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->show();

    SearchResult found;
    {
        const WaitCursor wait;
        const Needle needle(text);
        // Events go through at the first entry and then every few milliseconds, not at every
        // entry: letting them through costs more than reading most entries, and Cancel is still
        // seen within a few milliseconds.
        constexpr qint64 kEventIntervalMs = 4;
        QElapsedTimer sinceEvents;
        GlobalFind walk(*m_guide, needle, m_settings.logical(kGlobalShort), [&] {
            if (!sinceEvents.isValid() || sinceEvents.hasExpired(kEventIntervalMs)) {
                QCoreApplication::processEvents();
                sinceEvents.start();
            }
            return m_searchRun.stopRequested();
        });
        found = walk.searchAllMenus();
    }

    if (found.found()) {
        frame()->showNormal();
        frame()->activateWindow();
        openEntryAt(found.offset, QString(), found.position);
        if (progress) progress->finish();
        m_searchRun.end();
        return true;
    }
    m_searchRun.clearStop();
    if (progress) progress->finish();
    m_searchRun.end();
    kit::beep();
    if (m_quitIfNotFound) quitWithoutAsking();
    return false;
}

void Application::quitWithoutAsking() {
    m_quitting = true;
    if (frame()) frame()->close();
    m_quitting = false;
}

} // namespace quillo
