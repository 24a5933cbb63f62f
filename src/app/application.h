// The application: the run's services (settings, texts, the frame, the open guide, the library
// and its index, printing, the history) and their wiring to the frame's commands and views. The
// steps of each feature live in the file named for it (start.cpp, look_up.cpp, bookmarks.cpp,
// find_all.cpp, quick_find.cpp, show_target.cpp, ...); the command line is read by
// command_line.cpp, the library and its index by their own classes.
#pragma once

#include "app/command_line.h"
#include "app/entry_target.h"
#include "app/history.h"
#include "app/library.h"
#include "app/library_index.h"
#include "app/look_up.h"
#include "app/result.h"
#include "app/search_run.h"
#include "base/texts.h"
#include "guide/ng_file.h"
#include "instance/wire.h"
#include "kit/mdi_frame.h"
#include "kit/message_bar.h"
#include "kit/settings_signals.h"
#include "match/quick_find.h"
#include "print/print_interface.h"
#include "search/find_all_request.h"
#include "search/search.h"
#include "select/drives.h"
#include "settings/bookmarks.h"
#include "settings/settings.h"
#include "settings/window_sessions.h"
#include "views/view_context.h"

#include <QClipboard>
#include <QList>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillo {

namespace kit {
class ButtonBar;
}
class EntryWindow;
class HitListWindow;
class ListWindow;
class QuickFindField;
class TextWindow;
struct Hit;

/// The text searched for and where its last match was, shared by every search of the run.
struct SearchMemory {
    QString text; // kept padded to kSearchTextLength characters
    int position = 0;
};

class Application final : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    /// Starts as `line` asks: a guide shown (searched), a word looked up, a bookmark opened.
    /// A failure says why nothing could be shown (told already when a dialog said it).
    Outcome start(const CommandLine& line);
    /// start() on the command line `args`, read as the program reads it; says on standard error
    /// why it failed. False when nothing could be shown.
    bool start(const QStringList& args);
    /// Closes the guide and releases the frame after the event loop has ended.
    void finish();

    kit::MdiFrame* frame() const { return m_frame.get(); }
    /// The open guide (there is one once start() succeeded).
    NgFile& guide() { return *m_guide; }
    /// The texts in the language of the run, chosen from the locale at start.
    const Texts& texts() const { return m_texts; }
    /// `text` in the language of the run.
    QString text(Text text) const;
    /// The run's settings, for whoever reads or writes one.
    Settings& settings() { return m_settings; }
    /// The settings' changes as a signal.
    kit::SettingsSignals& settingsSignals() { return m_settingsSignals; }
    /// The entries visited in this guide, newest first.
    const History& history() const { return m_history; }
    SearchMemory& searchMemory() { return m_searchMemory; }
    SearchRun& searchRun() { return m_searchRun; }
    /// Whether the look-up given at start ends the program when it finds nothing.
    bool quitsIfNotFound() const { return m_quitIfNotFound; }
    /// The guide library, read in the background from the first frame shown on.
    Library& library() { return m_library; }
    /// The printer chosen for the run, and printing; made when first needed.
    print::Printing& printing();

    /// Opens the entry of item `item` of guide menu `menu` (both 1-based) in a window of its
    /// own; a list titled `title`.
    void openMenuItem(int menu, int item, const QString& title);
    /// Opens the entry at `offset` in a window of its own: a list titled `title` (from its first
    /// item when empty) with item `line` current, or a text with the caret at `line`.
    /// The window, or null when the offset leads nowhere.
    QWidget* openEntryAt(std::int32_t offset, const QString& title = QString(), int line = 1);
    /// Shows `target`: switches to its guide unless it is the open one (keeping the view window
    /// `keep` open across the switch), then opens its entry at its line or match. The window.
    Result<QWidget*> showTarget(const EntryTarget& target, QWidget* keep = nullptr);
    /// Searches the whole guide and opens the first hit; beeps (and, when asked to at start,
    /// ends the program) when nothing is found. Whether a hit was opened.
    bool searchWholeGuide(const QString& text);
    /// Calls `tell` once, when what start() was asked for has been shown or is known to be
    /// missing (after the frame is first shown): the caller that started Quillo may go then.
    void onAnswered(std::function<void(const Outcome&)> tell) { m_answered = std::move(tell); }

    /// Looks `request`'s word up in the library (or its one guide) and shows the entry found as
    /// a look-up shows its hit; beeps when nothing is found, and says why.
    Outcome lookUp(const LookUpRequest& request);

    /// Does what another Quillo's command line asks, read as this one read its own: opens a
    /// guide, searches it or looks a word up, and brings the frame forward; never ends the run.
    /// The reply says what a fresh Quillo would have said, with its status.
    instance::Reply answerRequest(const instance::Request& request);
    /// Whether a request must wait: no frame yet, a modal dialog, a search or an inner loop.
    bool isBusyForRequests() const;

    /// The Open command: the guide chosen in the open-guide dialog. Its path, or "" when none.
    QString chooseAndOpenGuide();
    /// Opens the guide `file` (dropped, or chosen among the recent ones); the open-guide dialog
    /// when it is no file. The guide's path, or "" when none was opened.
    QString openGuideFile(const QString& file);
    /// Switches to the guide at `path` (all views closed, history emptied); false when it is
    /// not a guide, which has been reported.
    bool openGuide(const QString& path);
    /// The guide at `path`, read with the code page remembered for it (437 when none is): its
    /// header only (readGuide), or opened with its menus (openGuideAt).
    NgFile readGuide(const QString& path) const;
    NgFile openGuideAt(const QString& path) const;

    /// The preferences dialog; its changes take effect at once. Another code page for the
    /// open guide is stored for it, and the guide is opened again with it as switching to
    /// it would: the views close, the history empties, the menus are built anew.
    void showPreferences();
    /// The Find All command: its dialog, then its hits in a window of their own as they are found.
    void findAll();
    /// The Quick Find command: a field that finds in the library's prompts and list lines as each
    /// key is typed, and opens the result chosen.
    void showQuickFind();
    /// The quick find index of the library, built in the background; null until the first build
    /// has ended.
    std::shared_ptr<const QuickFindIndex> quickFindIndex() const { return m_libraryIndex.index(); }
    /// The Bookmarks command: the chooser of every bookmark, then the one chosen opened.
    void showBookmarks();
    /// Opens stored bookmark `index` (0-based), switching first to its guide when it is
    /// another; a bookmark whose guide or entry is gone is explained instead. True when opened.
    bool openBookmark(std::size_t index);
    /// Opens `bookmark` as openBookmark(index) opens the stored one.
    bool openBookmark(const Bookmark& bookmark);
    /// Starts as start() does on the guide of stored bookmark `number` (1-based) and opens the
    /// bookmark; a failure when there is no such bookmark or it leads nowhere.
    Outcome startAtBookmark(int number);
    /// Asks whether to end (when the settings say so), remembers the frame's place; false while a
    /// search runs, which is asked to stop instead.
    bool confirmExit();
    /// Ends the program on its own decision (a look-up that found nothing): no question.
    void quitWithoutAsking();

private:
    struct Actions;

    QString chooseGuideFile();
    /// start() for the look-up `line` asks for: the library read and searched first, then the
    /// frame with the answer's guide; a failure (after a beep) when nothing was found.
    Outcome startWithLookUp(const CommandLine& line);
    /// Shows the entry of a look-up's answer and brings the frame forward.
    Outcome showLookUpAnswer(const LookUpAnswer& answer);
    /// Stored bookmark `number` (1-based), when it is there and leads somewhere.
    Result<Bookmark> bookmarkNumbered(int number) const;
    /// What a request of another Quillo, started in `callerFolder`, asks for, done.
    Outcome answer(const CommandLine& line, const QString& callerFolder);
    QString chooseStartGuide();
    /// Why the guide at `path` cannot be opened.
    Failure openFailure(const QString& path, OpenError error) const;
    void showOpenError(QWidget* parent, const QString& path, OpenError error);
    ViewContext viewContext();
    QWidget* showEntry(NgEntry entry, const QString& listTitle, const QString& textTitle, int line);
    ListWindow* showList(NgEntry entry, QString title, int current);
    TextWindow* showText(NgEntry entry, QString title, int caret);
    /// Connects what list and text windows ask for alike.
    void connectEntryWindow(EntryWindow* window);
    void connectList(ListWindow* window);
    void connectText(TextWindow* window);
    void stepInPlace(TextWindow* window, std::int32_t neighbour);
    void openParentOf(const NgEntry& entry);
    /// The shared search state, for searchEntry() in the window `parent`.
    SearchContext searchContext(QWidget* parent);
    void chooseSeeAlso(const NgEntry& entry, const QString& title);
    void addToHistory(const QString& title, std::int32_t offset);
    void showHistory();
    void showAbout();
    void showTitle();
    const NgEntry* activeEntry() const;
    void showLocation();
    void openFirstEntryWithoutMenus();
    /// When the settings say so, stores the open list and text windows for the open guide.
    void storeOpenWindows();
    /// When the settings say so, opens the windows stored for the open guide as they were left;
    /// false when none is opened. The first opens at once, each of the others once the events
    /// that came meanwhile were handled, so that a stop or a close ends the reopening.
    bool reopenStoredWindows();
    /// Opens window `next` of `windows` (those of reopening `run`), then lets events through
    /// before the next; nothing once another reopening began or the frame is gone.
    void reopenWindow(std::shared_ptr<const std::vector<StoredWindow>> windows, std::size_t next,
                      unsigned run);
    void createActions();
    QMenuBar* buildMenuBar(const NgFile& guide);
    void buildFrame(const QString& brush);
    void addButtons();
    void installGuide();
    /// "read in code page 866 (Cyrillic)" for the open guide, nothing when it is read in 437.
    QString codePageNote() const;
    /// Restores the frame when it is minimised (as it was before), raises and activates it.
    void bringFrameForward();
    void fillWindowMenu(QMenu* menu);
    /// The guides Find All searches in every guide of the library, the open guide first.
    std::vector<std::string> libraryGuidePaths() const;
    /// Switches to the guide at `path` as opening it would, keeping the view window `keep` (when
    /// not null) open across the switch; false when the guide could not be opened (reported).
    bool switchGuideKeeping(const std::string& path, QWidget* keep);
    /// A quick find field in `parent` that searches the index and follows its rebuilds; a result
    /// chosen in it keeps the window `keep` open when it switches guides.
    QuickFindField* makeQuickFindField(QWidget* parent, QWidget* keep);
    void addQuickFindTo(HitListWindow* window);
    void openQuickFindResult(const QuickFindResult& result, QWidget* keep);
    /// Opens the entry of `hit`, switching first to its guide when it is another; `window`,
    /// whose hit it is, stays open across the switch.
    void openHit(const Hit& hit, HitListWindow* window);
    /// Bookmarks `entry` of the open guide, shown in the view `window` at `position` (a list's
    /// line, a text's caret) and named by the view's caption; says in the message bar whether it
    /// was added or there already.
    void bookmarkEntry(QWidget* window, const NgEntry& entry, int position);
    /// Tells the caller waiting for start()'s answer, once.
    void tellAnswered(const Outcome& outcome);
    /// Shows what a change of the settings changes for the frame: its background.
    void applySetting(const SettingKey& key);

    Settings m_settings;
    kit::SettingsSignals m_settingsSignals;
    Texts m_texts;
    std::unique_ptr<kit::MdiFrame> m_frame;
    std::optional<NgFile> m_guide;
    int m_codePage = kDefaultCodePage;
    QClipboard* m_clipboard = nullptr;
    History m_history;
    SearchMemory m_searchMemory;
    SearchRun m_searchRun;
    FindAllRequest m_findAllRequest;
    bool m_quitIfNotFound = false;
    // While another Quillo's request is answered: an entry a window shows already is shown in
    // that window, brought forward, instead of in a new one.
    bool m_reusesShownViews = false;
    bool m_quitting = false;
    unsigned m_reopenRun = 0; // counts the reopenings: a step of an older one stops
    bool m_reopening = false; // windows are still being reopened
    std::vector<select::Drive> m_drives;
    std::unique_ptr<Actions> m_actions;
    kit::MessageBar* m_messageBar = nullptr;
    kit::ButtonBar* m_buttons = nullptr;
    std::unique_ptr<print::Printing> m_print;
    Library m_library{m_settings};
    LibraryIndex m_libraryIndex;
    std::function<void(const Outcome&)> m_answered;
};

/// What the quick find `result`, found in the guide at `guide`, leads to.
EntryTarget entryTarget(const std::string& guide, const QuickFindResult& result);

} // namespace quillo
