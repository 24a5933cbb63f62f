// Bookmarks: adding the entry of a view, the chooser, and opening a bookmark (also at start).
#include "app/actions.h"

#include "app/same_file.h"
#include "app/terminal_output.h"
#include "bookmarks/bookmark_check.h"
#include "bookmarks/bookmarks_dialog.h"
#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "settings/bookmarks.h"
#include "views/titles.h"

#include <QMdiSubWindow>
#include <QTimer>

namespace quillo {

namespace {

constexpr int kBookmarkMessageMilliseconds = 10000;

/// The caption of the frame's view that holds `window`, as the user sees it.
QString viewCaption(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub->windowTitle();
    return window->windowTitle();
}

} // namespace

void Application::bookmarkEntry(QWidget* window, const NgEntry& entry, int position) {
    if (!m_guide || !m_messageBar) return;
    const QString title = QString::fromStdU16String(m_guide->title());
    QString where;
    if (m_guide->menus())
        where = entryLocation(title, *m_guide->menus(), entry.menu(), entry.menuItem());
    if (where.isEmpty()) where = title.trimmed();
    const QString name = viewCaption(window);
    Bookmark bookmark{m_guide->path(),
                      title.toStdString(),
                      entry.offset(),
                      where.toStdString(),
                      entry.isShort() ? BookmarkKind::List : BookmarkKind::Text,
                      position,
                      name.toStdString()};
    const bool added = addBookmark(m_settings, std::move(bookmark));
    m_messageBar->showMessage(text(added ? Text::BookmarkAdded : Text::AlreadyBookmarked).arg(name),
                              kBookmarkMessageMilliseconds);
}

void Application::showBookmarks() {
    if (const auto chosen = chooseBookmark(frame(), m_settings, m_texts)) openBookmark(*chosen);
}

bool Application::openBookmark(std::size_t index) {
    const std::vector<Bookmark> list = bookmarks(m_settings);
    if (index >= list.size()) return false;
    const Bookmark& bookmark = list[index];
    const QString path = kit::fileNameText(bookmark.guidePath);
    switch (bookmarkState(bookmark)) {
    case BookmarkState::GuideMissing:
        kit::warningBox(frame(), text(Text::Bookmarks), text(Text::BookmarkGuideMissing).arg(path));
        return false;
    case BookmarkState::EntryGone:
        kit::warningBox(frame(), text(Text::Bookmarks), text(Text::BookmarkEntryGone).arg(path));
        return false;
    case BookmarkState::Readable:
        break;
    }
    // Another guide is opened as choosing it would open it: its views closed, history emptied.
    if (!m_guide || !sameFile(bookmark.guidePath, m_guide->path())) {
        if (!openGuide(path)) return false;
    }
    const bool isList = bookmark.kind == BookmarkKind::List;
    openEntryAt(bookmark.offset, isList ? QString::fromStdString(bookmark.name) : QString(),
                bookmark.position);
    return true;
}

bool Application::startAtBookmark(int number) {
    const std::vector<Bookmark> list = bookmarks(m_settings);
    if (number < 1 || static_cast<std::size_t>(number) > list.size()) {
        writeStandardError("quillo: there is no bookmark " + std::to_string(number) +
                           " (there are " + std::to_string(list.size()) + ")\n");
        return false;
    }
    const Bookmark& bookmark = list[static_cast<std::size_t>(number - 1)];
    switch (bookmarkState(bookmark)) {
    case BookmarkState::GuideMissing:
        writeStandardError("quillo: bookmark " + std::to_string(number) + ": " +
                           bookmark.guidePath + ": the guide cannot be opened\n");
        return false;
    case BookmarkState::EntryGone:
        writeStandardError("quillo: bookmark " + std::to_string(number) + ": " +
                           bookmark.guidePath + ": the guide no longer holds its entry\n");
        return false;
    case BookmarkState::Readable:
        break;
    }
    if (!start({kit::fileNameText(bookmark.guidePath)})) return false;
    // After what the frame does once it is first shown.
    const auto index = static_cast<std::size_t>(number - 1);
    QTimer::singleShot(0, this, [this, index] { openBookmark(index); });
    return true;
}

} // namespace quillo
