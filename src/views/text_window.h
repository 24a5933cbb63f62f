// The window of a long entry: a page of text with previous, next and see-also.
#pragma once

#include "guide/ng_entry.h"
#include "kit/text_view.h"

#include <QWidget>

#include <optional>

namespace quillo {

class Application;

class TextWindow final : public QWidget {
    Q_OBJECT
public:
    TextWindow(Application& app, const QString& title, NgEntry entry);

    const NgEntry& entry() const { return m_entry; }
    /// The title the window was opened with (the caption follows the entry shown).
    const QString& openingTitle() const { return m_title; }
    kit::TextView* view() const { return m_view; }
    /// Keypad + and - step along the chain; the entry shown afterwards, or nothing for other keys.
    std::optional<NgEntry> LONGKEY(int key, Qt::KeyboardModifiers modifiers);
    /// Search, copy and print keys; true when the key was one of them.
    bool LONGKEY2(int key, Qt::KeyboardModifiers modifiers);

    /// Shows the text again, formatted or plain as the setting says, keeping the caret.
    void showText();

    void previous();
    void next();

private:
    void show(NgEntry entry);
    void setViewText();
    void jump(std::int32_t offset);
    void seeAlso();
    void search(bool again);
    void copy();
    void up();
    void saveAs();
    void print(const QString& title);
    void closeWindow();
    void refocus();
    QWidget* subWindow();

    Application& m_app;
    NgEntry m_entry;
    QString m_title;
    kit::TextView* m_view = nullptr;
};

/// Opens a long entry in a new text window with the caret at `pos`.
void SHOWLONG(Application& app, int pos, QString title, NgEntry entry);

} // namespace quillo
