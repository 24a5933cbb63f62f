// Bookmarks: adding the entry of a view, the chooser, and opening a bookmark (also at start).
#include "app/actions.h"

#include "bookmarks/bookmark_check.h"
#include "bookmarks/bookmarks_dialog.h"
#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "settings/bookmarks.h"
#include "views/titles.h"

#include <QMdiSubWindow>
#include <QTimer>

#include <utility>

namespace quillo {

namespace {

// Used for both bar messages of bookmarkEntry, so that an added bookmark and one already there
// stay on show equally long.
constexpr int kBookmarkMessageMilliseconds = 10000;

/// The caption of the frame's view that holds `window`, as the user sees it.
QString viewCaption(QWidget* window) {
    // qobject_cast gives null for a missing parent or one of another class, and then the window's
    // own title is used.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub->windowTitle();
    return window->windowTitle();
}

} // namespace

// Builds the bookmark from the open guide and `entry`, then lets addBookmark decide what is told:
// a warning box when it can't be stored, else a line in the message bar. Without a guide or a
// message bar nothing is stored or said.
void Application::bookmarkEntry(QWidget* window, const NgEntry& entry, int position) {
    if (!m_guide || !m_messageBar) return;
    const QString title = QString::fromStdU16String(m_guide->title());
    QString where;
    if (m_guide->menus())
        where = entryLocation(title, *m_guide->menus(), entry.menu(), entry.menuItem());
    // A guide without menus, or an entry no location was found for, is filed under the guide's
    // title alone.
    if (where.isEmpty()) where = title.trimmed();
    // Taken before the bookmark is moved away below, since each of the messages names it again.
    const QString name = viewCaption(window);
    Bookmark bookmark{m_guide->path(),
                      title.toStdString(),
                      entry.offset(),
                      where.toStdString(),
                      entry.isShort() ? BookmarkKind::List : BookmarkKind::Text,
                      position,
                      name.toStdString()};
    switch (addBookmark(m_settings, std::move(bookmark))) {
    case BookmarkChange::Unstorable:
        kit::warningBox(frame(), text(Text::Bookmarks), text(Text::BookmarkUnstorable).arg(name));
        return;
    case BookmarkChange::AlreadyThere:
        m_messageBar->showMessage(text(Text::AlreadyBookmarked).arg(name),
                                  kBookmarkMessageMilliseconds);
        return;
    case BookmarkChange::Done:
    case BookmarkChange::Gone:
        break;
    }
    m_messageBar->showMessage(text(Text::BookmarkAdded).arg(name), kBookmarkMessageMilliseconds);
}

// Leaving the chooser without a choice opens nothing.
void Application::showBookmarks() {
    if (const auto chosen = chooseBookmark(frame(), m_settings, m_texts)) openBookmark(*chosen);
}

// `index` counts from 0 in the list as stored now. One past its end gives false without a message,
// unlike the failures of the other overload, which warn in a box.
bool Application::openBookmark(std::size_t index) {
    const std::vector<Bookmark> list = bookmarks(m_settings);
    if (index >= list.size()) return false;
    return openBookmark(list[index]);
}

// Checks the bookmark before touching any view, so a missing guide or entry leaves what is open as
// it was. True means that showTarget did show the entry.
bool Application::openBookmark(const Bookmark& bookmark) {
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
    const bool isList = bookmark.kind == BookmarkKind::List;
    EntryTarget target;
    target.guidePath = bookmark.guidePath;
    target.offset = bookmark.offset;
    // Only a list takes the stored caption as its title; a text's is left empty, as it is titled
    // by its first words.
    if (isList) target.title = QString::fromStdString(bookmark.name);
    target.line = bookmark.position;
    return showTarget(target).ok();
}

// The checks of openBookmark, but with failures returned for the caller to word instead of boxes.
// `number` counts from 1: with three bookmarks, 3 gives list[2], while 0 and 4 fail with the
// number asked for and the count, 3.
Result<Bookmark> Application::bookmarkNumbered(int number) const {
    const std::vector<Bookmark> list = bookmarks(m_settings);
    // The test for less than 1 comes first: a negative number cast to size_t would become a huge
    // one.
    if (number < 1 || static_cast<std::size_t>(number) > list.size())
        return Failure{Text::NoSuchBookmark, {std::to_string(number), std::to_string(list.size())}};
    const Bookmark& bookmark = list[static_cast<std::size_t>(number - 1)];
    switch (bookmarkState(bookmark)) {
    case BookmarkState::GuideMissing:
        return Failure{Text::BookmarkGuideGone, {std::to_string(number), bookmark.guidePath}};
    case BookmarkState::EntryGone:
        return Failure{Text::BookmarkEntryMissing, {std::to_string(number), bookmark.guidePath}};
    case BookmarkState::Readable:
        break;
    }
    return bookmark;
}

// Works in two steps: the bookmark's guide is opened by the ordinary start, then the entry is
// shown from the event loop. The returned Outcome covers only the first step; the second reports
// through tellAnswered.
Outcome Application::startAtBookmark(int number) {
    const Result<Bookmark> bookmark = bookmarkNumbered(number);
    // A bad number or a bookmark that no longer leads anywhere ends here, before anything is
    // started.
    if (!bookmark) return bookmark.failure();
    CommandLine line;
    line.guide = bookmark->guidePath;
    // The caller hears of the bookmark, not of the frame's first entries.
    auto tell = std::exchange(m_answered, nullptr);
    if (const Outcome started = start(line); !started) return started;
    // Put back before the timer can fire, so that the answer given there has someone to reach.
    m_answered = std::move(tell);
    // After what the frame does once it is first shown: the bookmark read now, not the one
    // that has its number then.
    QTimer::singleShot(0, this, [this, chosen = bookmark.value(), number] {
        // openBookmark checks the state again, as the guide may have changed since
        // bookmarkNumbered looked. It gives only true or false, which is made an Outcome here.
        tellAnswered(openBookmark(chosen)
                         ? Outcome(Done{})
                         : Outcome(Failure{Text::BookmarkEntryMissing,
                                           {std::to_string(number), m_guide->path()}}));
    });
    return Done{};
}

} // namespace quillo
