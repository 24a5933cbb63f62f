// The window of a long entry: a page of text with previous, next and see-also.
#pragma once

#include "kit/text_view.h"
#include "views/entry_window.h"

#include <QSize>

namespace quillo {

/// Shows a text; stepping, links, searching, copying, printing and saving are for whoever made
/// it, told through the signals.
class TextWindow final : public EntryWindow {
    Q_OBJECT
public:
    TextWindow(const ViewContext& context, const QString& title, NgEntry entry);

    int position() const override { return m_view->caret(); }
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

    // entryRequested(): a link, or the buttons that step in a new window.

signals:
    /// The neighbour at `offset` is asked for in place (Previous, Next, keypad - and +).
    void stepRequested(std::int32_t offset);
    /// The see-also choice is asked for.
    void seeAlsoRequested();
    /// `text`, chosen by the user (all of it or the selection), is to go to the clipboard.
    void copyRequested(const QString& text);
    /// `text`, chosen by the user, is to be printed under `title`.
    void printRequested(const QString& text, const QString& title);
    /// Another entry is shown in place.
    void entryChanged();

private:
    void setViewText();
    void showLook() override;
    void showText();
    void step(std::int32_t offset);
    void copy();
    void print(const QString& title);
    void saveAs();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void refocus();
    QWidget* subWindow();

    QString m_title;
    kit::TextView* m_view = nullptr;
};

} // namespace quillo
