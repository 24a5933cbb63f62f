// Find All: its dialog, its run and hit-list window, and the opening of a hit.
#include "app/application.h"

#include "app/same_file.h"
#include "kit/file_names.h"
#include "match/library_scan.h"
#include "resources/icons.h"
#include "search/find_all_dialog.h"
#include "search/find_all_run.h"
#include "views/hit_list_window.h"

#include <QMdiSubWindow>

#include <filesystem>
#include <variant>

namespace quillo {

std::vector<std::string> Application::libraryGuidePaths() const {
    const std::string open = m_guide->path();
    std::vector<std::string> paths{open};
    // The library as its background reading last found it; before that reading has ended, its
    // folders are read here.
    const std::vector<LibraryGuide> read =
        m_library.guides().empty() ? scanLibrary(m_library.folders()) : std::vector<LibraryGuide>{};
    for (const LibraryGuide& guide : m_library.guides().empty() ? read : m_library.guides())
        if (!sameFile(guide.path, open)) paths.push_back(guide.path);
    return paths;
}

void Application::findAll() {
    if (!m_guide) return;
    const auto request = askFindAll(frame(), m_findAllRequest, m_texts);
    if (!request) return;
    m_findAllRequest = *request;
    auto compiled = Matcher::compile(request->pattern.toStdU16String(), request->options);
    // The dialog accepts only a pattern that compiles.
    auto* matcher = std::get_if<Matcher>(&compiled);
    if (!matcher) return;

    auto paths = request->allGuides ? libraryGuidePaths() : std::vector{m_guide->path()};
    // Each guide in its own code page: the open one's as it is read, the others' as stored
    // for them or else guessed as they are searched.
    const StoredCodePages stored = m_settings.storedCodePages();
    std::vector<std::optional<int>> codePages{m_codePage};
    for (std::size_t i = 1; i < paths.size(); ++i)
        codePages.push_back(stored.of(paths[i]));
    auto* window = new HitListWindow(viewContext(), request->pattern);
    // The run belongs to the window: closing it stops the search and waits for its threads.
    auto* run = new FindAllRun(std::move(paths), std::move(*matcher),
                               SearchScope{request->listsOnly}, std::move(codePages), 0, window);
    connect(run, &FindAllRun::hitsFound, window, &HitListWindow::appendHits);
    connect(run, &FindAllRun::progressed, window, &HitListWindow::showProgress);
    connect(run, &FindAllRun::hitsNotListed, window, &HitListWindow::showNotListed);
    connect(run, &FindAllRun::gaveUp, window, [window](const GaveUp& where) {
        window->showGaveUp(QString::fromStdU16String(where.where),
                           QString::fromStdString(where.why));
    });
    // Searching narrower starts from the request that found too many.
    connect(window, &HitListWindow::narrowRequested, this, &Application::findAll);
    connect(run, &FindAllRun::finished, window,
            [window](std::size_t hits, std::size_t guides, bool stopped) {
                if (stopped)
                    window->showStopped(hits, guides);
                else
                    window->showFinished(hits, guides);
            });
    connect(window, &HitListWindow::currentPlaceChanged, this, &Application::showLocation);
    window->showProgress(0, run->guideCount());
    connect(window, &HitListWindow::stopRequested, run, &FindAllRun::stop);
    connect(window, &HitListWindow::closeRequested, window, [window] { kit::closeView(window); });
    // A copy: the window's hits may grow while the hit is opened.
    connect(window, &HitListWindow::hitActivated, this,
            [this, window](Hit hit) { openHit(hit, window); });
    addQuickFindTo(window);
    const int width = frame()->mdiArea()->viewport()->width();
    frame()->showView(window, quilloIcon("SEARCH"), QSize(width * 3 / 4, 320));
    window->setFocus();
    run->start();
}

void Application::openHit(const Hit& hit, HitListWindow* window) {
    EntryTarget target;
    target.guidePath = hit.file;
    target.offset = hit.offset;
    if (hit.kind == HitKind::List)
        target.line = hit.line;
    else
        target.select = EntryTarget::Match{hit.line, static_cast<int>(hit.match.start),
                                           static_cast<int>(hit.match.end - hit.match.start)};
    (void)showTarget(target, window);
}

} // namespace quillo
