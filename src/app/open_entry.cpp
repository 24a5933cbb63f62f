// Opening an entry in a view window of its own, and connecting the window to the run.
#include "app/application.h"

#include "app/wait_cursor.h"
#include "kit/ui_services.h"
#include "resources/icons.h"
#include "settings/settings_keys.h"
#include "views/copy.h"
#include "views/list_window.h"
#include "views/text_window.h"
#include "views/titles.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace quillo {

namespace {

/// The newest window of kind View in `frame` that shows the entry at `offset`, or null.
template <typename View> View* viewShowing(const kit::MdiFrame& frame, std::int32_t offset) {
    // The cast leaves out windows of the other kind, and the offset is compared with the entry a
    // window holds at this moment, which for a text may differ from the one it was opened with
    // (see stepInPlace).
    for (QMdiSubWindow* sub : frame.views())
        if (auto* view = qobject_cast<View*>(sub->widget());
            view && view->entry().offset() == offset)
            return view;
    return nullptr;
}

/// Makes the window of `view` the active one, restored when it was minimised.
void bringForward(kit::MdiFrame& frame, QWidget* view) {
    // The active window is set on the QMdiSubWindow around the view, so a view whose direct parent
    // is something else is left as it is.
    auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    if (!sub) return;
    if (sub->isMinimized()) sub->showNormal();
    frame.mdiArea()->setActiveSubWindow(sub);
}

} // namespace

void Application::openMenuItem(int menu, int item, const QString& title) {
    if (!m_guide) return;
    // Menu and item count from 1, as buildMenuBar numbers them. An item that leads to no entry is
    // passed over without a beep; a guide with no menus skips this test and goes straight to
    // menuItemEntry.
    if (m_guide->menuCount() > 0 && linkTarget(m_guide->menuItemOffset(menu, item)) == kNoEntry)
        return;
    // The lambda limits the wait cursor to the reading: it is gone before showEntry beeps or opens
    // a window.
    NgEntry entry = [&] {
        const WaitCursor wait;
        return m_guide->menuItemEntry(menu, item);
    }();
    // The item's title serves a list and a text alike, whereas openEntryAt leaves a text's title
    // empty.
    showEntry(std::move(entry), title, title, 1);
}

QWidget* Application::openEntryAt(std::int32_t offset, const QString& title, int line) {
    if (!m_guide || linkTarget(offset) == kNoEntry) return nullptr;
    NgEntry entry = [&] {
        const WaitCursor wait;
        return m_guide->entryAt(offset);
    }();
    // A text reached by a link is titled by its own first words.
    return showEntry(std::move(entry), title, QString(), line);
}

QWidget* Application::showEntry(NgEntry entry, const QString& listTitle, const QString& textTitle,
                                int line) {
    // Tested before isShort, so that only a real record is sorted into list or text.
    if (!entry.isRecord()) {
        // A link into nowhere (beyond the end of a damaged guide) shows nothing.
        kit::beep();
        return nullptr;
    }
    // The same number is the current line of a list but the caret position of a text, which is why
    // openParentOf passes at least 1 for a list and 0 for a text.
    if (entry.isShort()) return showList(std::move(entry), listTitle, line);
    return showText(std::move(entry), textTitle, line);
}

ViewContext Application::viewContext() {
    return {m_texts, m_settings, m_settingsSignals};
}

ListWindow* Application::showList(NgEntry entry, QString title, int current) {
    // A list without a title is named by its first item; one that has no items either keeps the
    // empty title.
    if (title.isEmpty() && !entry.items().empty())
        title = shortTitle(QStringView(entry.items().front()).toString());
    // Comes before the search for a shown window, so that going back to one counts as a visit too
    // and resets the search position. It also needs the entry's offset, which must be read before
    // the entry is moved into a window.
    addToHistory(title, entry.offset());
    if (m_reusesShownViews)
        if (ListWindow* shown = viewShowing<ListWindow>(*frame(), entry.offset())) {
            bringForward(*frame(), shown);
            // The window found keeps its own title and entry; only the current line is taken from
            // this request, and the entry just read is dropped.
            shown->setCurrent(current);
            shown->browse()->setFocus();
            return shown;
        }
    auto* window = new ListWindow(viewContext(), title, std::move(entry), current);
    connectList(window);
    frame()->showView(window, quilloIcon("List"), window->preferredSize());
    window->browse()->setFocus();
    return window;
}

TextWindow* Application::showText(NgEntry entry, QString title, int caret) {
    if (title.isEmpty()) title = shortTitle(QString::fromStdU16String(entry.text()));
    addToHistory(title, entry.offset());
    if (m_reusesShownViews)
        if (TextWindow* shown = viewShowing<TextWindow>(*frame(), entry.offset())) {
            bringForward(*frame(), shown);
            shown->view()->setFocus();
            // The caret goes to the requested place even in a window already open, so the reader's
            // former position there is given up.
            shown->view()->setCaret(caret);
            return shown;
        }
    auto* window = new TextWindow(viewContext(), title, std::move(entry));
    connectText(window);
    frame()->showView(window, quilloIcon("Text"), window->preferredSize());
    window->view()->setFocus();
    window->view()->setCaret(caret);
    return window;
}

void Application::connectEntryWindow(EntryWindow* window) {
    connect(window, &EntryWindow::entryRequested, this,
            [this](std::int32_t offset) { openEntryAt(offset); });
    // The handlers ask the window for its entry when the signal arrives instead of capturing it,
    // since stepInPlace can put another entry into the same window. The captured pointer stays
    // good because Qt drops the connection with its sender.
    connect(window, &EntryWindow::upRequested, this,
            [this, window] { openParentOf(window->entry()); });
    connect(window, &EntryWindow::bookmarkRequested, this,
            [this, window] { bookmarkEntry(window, window->entry(), window->position()); });
    connect(window, &EntryWindow::closeRequested, this, [window] { kit::closeView(window); });
}

void Application::connectList(ListWindow* window) {
    connectEntryWindow(window);
    // A search makes its match current: the line found, or the first when there is none.
    connect(window, &ListWindow::searchRequested, this, [this, window] {
        window->setCurrent(
            searchEntry(searchContext(window), window->entry().items(), window->current()));
    });
    connect(window, &ListWindow::searchAgainRequested, this, [this, window] {
        window->setCurrent(
            searchEntryAgain(searchContext(window), window->entry().items(), window->current()));
    });
}

void Application::connectText(TextWindow* window) {
    connectEntryWindow(window);
    connect(window, &TextWindow::stepRequested, this,
            [this, window](std::int32_t offset) { stepInPlace(window, offset); });
    // The title handed on names the chosen entry only if that is a list; openEntryAt titles a text
    // by its own first words.
    connect(window, &TextWindow::seeAlsoRequested, this,
            [this, window] { chooseSeeAlso(window->entry(), window->openingTitle()); });
    // A search puts the caret at its match.
    connect(window, &TextWindow::searchRequested, this, [this, window] {
        // A text is searched as one string from the caret, where a list is searched item by item
        // from its current line.
        window->moveCaretTo(
            searchEntry(searchContext(window), window->entry().text(), window->view()->caret()));
    });
    connect(window, &TextWindow::searchAgainRequested, this, [this, window] {
        window->moveCaretTo(searchEntryAgain(searchContext(window), window->entry().text(),
                                             window->view()->caret()));
    });
    connect(window, &TextWindow::copyRequested, this, [this](const QString& text) {
        // The setting is read at each copy, so a change in the preferences holds for windows
        // already open.
        copyToClipboard(text, m_settings.logical(kAddClipboard), m_clipboard);
    });
    connect(window, &TextWindow::printRequested, this,
            [this, window](const QString& text, const QString& title) {
                printing().printText(text, title, window);
            });
    connect(window, &TextWindow::entryChanged, this, [this] { showLocation(); });
}

} // namespace quillo
