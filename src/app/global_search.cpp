// The search through the whole guide, and the search context the views hand to searchEntry().
#include "app/application.h"

#include "kit/ui_services.h"
#include "search/global_find.h"
#include "search/searching_dialog.h"

#include <QCoreApplication>
#include <QPointer>

namespace quillo {

SearchContext Application::searchContext(QWidget* parent) {
    SearchContext ctx;
    ctx.parent = parent;
    ctx.searchText = &m_state.cSearch;
    ctx.searchPosition = &m_state.nSearchPos;
    ctx.texts = &m_texts;
    // The walk lets events through, so the window that asked for it may be closed meanwhile:
    // it starts once that window's handler has returned.
    ctx.runGlobal = [this](const QString& seek) {
        QMetaObject::invokeMethod(
            frame(), [this, seek] { RunGlobalSearch(seek); }, Qt::QueuedConnection);
    };
    ctx.beep = [] { kit::beep(); };
    return ctx;
}

void Application::RunGlobalSearch(const QString& cSeek) {
    // One walk at a time: the windows stay usable while it runs, but a second one waits.
    if (m_state.lSearchRunning || !m_state.oNg) {
        kit::beep();
        return;
    }
    m_state.lStopSearch = false;
    m_state.lSearchRunning = true;
    // Held weakly: Cancel closes the dialog at once, and it may be gone when the walk ends.
    QPointer<SearchingDialog> progress = new SearchingDialog(
        frame(), text(Text::Search), text(Text::PleaseWait) + QStringLiteral("..."),
        text(Text::Cancel), [this] { m_state.lStopSearch = true; });
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->show();

    PLEASEWAIT();
    const Needle seek(cSeek);
    GlobalFind walk(*m_state.oNg, seek, m_settings.logical(kGlobalShort), [this] {
        QCoreApplication::processEvents();
        return m_state.lStopSearch;
    });
    const SearchResult r = walk.searchAllMenus();
    PLEASEWAIT();

    if (r.found()) {
        frame()->showNormal();
        frame()->activateWindow();
        Dispatch(-1, r.offset, QString(), r.position);
        if (progress) progress->finish();
        m_state.lSearchRunning = false;
        return;
    }
    m_state.lStopSearch = false;
    if (progress) progress->finish();
    m_state.lSearchRunning = false;
    kit::beep();
    if (m_state.lQuitIfNotFound) quitWithoutAsking();
}

void Application::quitWithoutAsking() {
    m_quitting = true;
    if (frame()) frame()->close();
    m_quitting = false;
}

} // namespace quillo
