// The application: start-up, the frame, menus and dispatch, navigation, history and exit.
#pragma once

#include "app/app_state.h"
#include "guide/ng_entry.h"
#include "kit/message_bar.h"
#include "kit/settings_signals.h"
#include "print/printing.h"
#include "search/search.h"
#include "settings/settings.h"
#include "settings/texts.h"

#include <QMenuBar>
#include <QObject>
#include <QStringList>

#include <memory>

namespace quillo {

namespace kit {
class ButtonBar;
}

/// Entry offsets below the first record hold no entry; real guides store 0 there for "none".
inline std::int32_t linkTarget(std::int32_t offset) {
    return offset < kFirstRecord ? kNoEntry : offset;
}

class Application final : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    /// Starts from the command-line arguments (up to four); false when no guide could be opened.
    bool START(const QStringList& args);
    /// Closes the guide and releases the frame after the event loop has ended.
    void finish();

    AppState& state() { return m_state; }
    kit::MdiFrame* frame() const { return m_state.oWnd; }
    NgFile& guide() { return *m_state.oNg; }
    /// The texts in the language of the run, chosen from the locale at start.
    const Texts& texts() const { return m_texts; }
    /// `text` in the language of the run.
    QString text(Text text) const;
    /// The run's settings, for whoever reads or writes one.
    Settings& settings() { return m_settings; }
    /// The settings' changes as a signal.
    kit::SettingsSignals& settingsSignals() { return m_settingsSignals; }

    void PLEASEWAIT();
    QMenuBar* BUILDMENU(const NgFile& ng);
    void CHECKMENUS();
    /// The preferences dialog; its changes take effect at once. Another code page for the
    /// open guide is stored for it, and the guide is opened again with it as switching to
    /// it would: the views close, the history empties, the menus are built anew.
    void preferences();
    void ABOUT(const QString& caption);
    /// Opens an entry: menu m (1-based) item n, or with m = -1 the entry at offset n.
    void Dispatch(int m, std::int32_t n, const QString& title, int pos = 1);

    void AddToHistory(const QString& title, std::int32_t offset);
    void ShowHistory();
    void ChooseSeeAlso(const NgEntry& entry, const QString& title);
    /// The entry a text window shows after stepping to the next (or previous) entry.
    NgEntry GOTONEXT(const NgEntry& entry, QWidget* window);
    NgEntry GOTOPREV(const NgEntry& entry, QWidget* window);

    /// Opens the entry `entry` is reached from, with the line it is reached by current; does
    /// nothing when the entry records no such entry.
    void GOUP(const NgEntry& entry);
    /// Shows in the message bar where the active window's entry belongs (the guide's title when
    /// it records no menu); views call it when the entry they show changes.
    void showLocation();
    /// Shows every open window's text again, formatted or plain as the setting now says.
    void showFormatting();

    bool QueryExit();
    /// Searches the whole guide and opens the first hit; beeps (and, when asked to at start,
    /// ends the program) when nothing is found.
    void RunGlobalSearch(const QString& cSeek);
    /// The shared search state, for searchEntry() in the window `parent`.
    SearchContext searchContext(QWidget* parent);
    /// The printer chosen for the run, and printing.
    print::PrintService& printing() { return *m_print; }
    /// Ends the program on its own decision (a look-up that found nothing): no question.
    void quitWithoutAsking();
    /// Opens another guide: `cFile`, or the one chosen in the open-guide dialog. At start
    /// (`lStart`) it only checks and records the choice. The guide's path, or "" when none.
    QString OPENFILE(bool lStart = false, QString cFile = QString());
    /// Switches to the guide at `path` (all views closed, history emptied); false when it is
    /// not a guide, which has been reported.
    bool openGuide(const QString& path);
    /// Warns, owned by `parent`, that the guide at `path` cannot be opened, and why.
    void showOpenError(QWidget* parent, const QString& path, OpenError error);
    /// The guide at `path`, read with the code page remembered for it (437 when none is).
    NgFile readGuide(const QString& path) const;

private:
    const NgEntry* activeEntry() const;
    NgEntry step(const NgEntry& entry, std::int32_t neighbour, QWidget* window);
    void buildFrame(const QString& brush);
    void addButtons();
    void installGuide();
    void fillWindowMenu(QMenu* menu);
    /// Shows what a change of the settings changes: the frame's background, the guide text
    /// formatted or plain.
    void applySetting(const QString& section, const QString& key, const QString& value);

    Settings m_settings;
    kit::SettingsSignals m_settingsSignals;
    AppState m_state;
    Texts m_texts;
    std::unique_ptr<kit::MdiFrame> m_frame;
    kit::MessageBar* m_messageBar = nullptr;
    kit::ButtonBar* m_buttons = nullptr;
    bool m_quitting = false;
    std::unique_ptr<print::PrintService> m_print;
};

} // namespace quillo
