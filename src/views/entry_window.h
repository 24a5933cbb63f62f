// What the list and text windows share: the first and last buttons of their bar, the bookmark
// shortcut, the classic look's palette and following the settings that change the look, and the
// signals whoever made them connects alike.
#pragma once

#include "guide/ng_entry.h"
#include "views/view_context.h"

#include <QPalette>
#include <QWidget>

#include <cstdint>

namespace quillo {

namespace kit {
class ButtonBar;
}

/// A window that shows an entry of a guide. Its bar starts with Close and Search; the window
/// adds its own buttons, then finishBar() adds Up and Bookmark, and setContent() puts what
/// shows the entry under the bar.
class EntryWindow : public QWidget {
    Q_OBJECT
public:
    const NgEntry& entry() const { return m_entry; }
    /// Where the user is in the entry: a list's current item (1-based), a text's caret.
    virtual int position() const = 0;

signals:
    /// The entry at `offset` is asked for in a window of its own (a list's item chosen, a link;
    /// kNoEntry when it leads nowhere).
    void entryRequested(std::int32_t offset);
    /// The list this entry is reached from is asked for (Up, Backspace).
    void upRequested();
    /// A search from where the user is, with the search dialog.
    void searchRequested();
    /// The last search is asked for again, without the dialog (F4).
    void searchAgainRequested();
    /// A bookmark of the entry shown is asked for (Ctrl+D, the Bookmark button).
    void bookmarkRequested();
    /// The window is to be closed (Close, Esc).
    void closeRequested();

protected:
    EntryWindow(const ViewContext& context, const QString& title, NgEntry entry);

    kit::ButtonBar* bar() const { return m_bar; }
    /// Adds Up and Bookmark at the end of the bar, each in a group of its own.
    void finishBar();
    /// Shows `content` under the bar with the focus, in the look's palette: its own, or the
    /// classic one while that look is on.
    void setContent(QWidget* content);
    /// Shows the entry again in the look the settings now ask for; the palette has followed.
    virtual void showLook() = 0;
    void setEntry(NgEntry entry) { m_entry = std::move(entry); }
    Settings& settings() const { return m_settings; }
    const Texts& texts() const { return m_texts; }

private:
    void applyLookPalette();
    void followSetting(const SettingKey& key);

    NgEntry m_entry;
    Settings& m_settings;
    const Texts& m_texts;
    kit::ButtonBar* m_bar = nullptr;
    QWidget* m_content = nullptr;
    // The content's colours before the classic look, given back when it ends.
    QPalette m_ownPalette;
};

} // namespace quillo
