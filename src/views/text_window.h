// The window of a long entry: a page of text with previous, next and see-also.
#pragma once

#include "guide/ng_entry.h"
#include "kit/text_view.h"
#include "views/view_context.h"

#include <QSize>
#include <QWidget>

namespace quillo {

/// Shows a text; stepping, links, searching, copying, printing and saving are for whoever made
/// it, told through the signals.
class TextWindow final : public QWidget {
    Q_OBJECT
public:
    TextWindow(const ViewContext& context, const QString& title, NgEntry entry);

    const NgEntry& entry() const { return m_entry; }
    /// The title the window was opened with (the caption follows the entry shown).
    const QString& openingTitle() const { return m_title; }
    kit::TextView* view() const { return m_view; }
    /// The size the window asks for: 80 columns of its font and thirty lines.
    QSize preferredSize() const;

    /// Shows `entry` in place of the one shown, with the caret at the top, its frame captioned
    /// `caption`; nothing changes when it is the entry shown.
    void showEntry(NgEntry entry, const QString& caption);
    /// Moves the caret to `position` and gives the text the focus (after a search).
    void moveCaretTo(int position);
    /// Steps to the previous (next) entry of the chain in place, as the buttons do.
    void previous();
    void next();

signals:
    /// The entry at `offset` is asked for in a window of its own (a link, the buttons that step
    /// in a new window).
    void entryRequested(std::int32_t offset);
    /// The neighbour at `offset` is asked for in place (Previous, Next, keypad - and +).
    void stepRequested(std::int32_t offset);
    /// The list this entry is reached from is asked for (Up, Backspace).
    void upRequested();
    /// The see-also choice is asked for.
    void seeAlsoRequested();
    /// A search of the text from the caret is asked for, with the search dialog.
    void searchRequested();
    /// The last search is asked for again, without the dialog (F4).
    void searchAgainRequested();
    /// `text`, chosen by the user (all of it or the selection), is to go to the clipboard.
    void copyRequested(const QString& text);
    /// `text`, chosen by the user, is to be printed under `title`.
    void printRequested(const QString& text, const QString& title);
    /// A bookmark of the entry shown is asked for (Ctrl+D, the Bookmark button).
    void bookmarkRequested();
    /// The window is to be closed (Close, Esc).
    void closeRequested();
    /// Another entry is shown in place.
    void entryChanged();

private:
    void setViewText();
    void setViewPalette();
    void showText();
    void step(std::int32_t offset);
    void copy();
    void print(const QString& title);
    void saveAs();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void followSetting(const SettingKey& key);
    void refocus();
    QWidget* subWindow();

    NgEntry m_entry;
    QString m_title;
    const Texts& m_texts;
    Settings& m_settings;
    kit::TextView* m_view = nullptr;
    // The view's colours before the classic look, given back when it ends.
    QPalette m_ownPalette;
};

} // namespace quillo
