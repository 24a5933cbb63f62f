// A read-only multi-line text that remembers its caret while it does not have the focus.
#pragma once

#include <QPlainTextEdit>
#include <QTextLayout>

#include <functional>
#include <optional>
#include <utility>

namespace quillo::kit {

/// Positions are character offsets into the text as given, CR LF counting as two characters;
/// the caret stands just before the character at its position.
class TextView final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);

    /// Shows `text` plain: formats set before are gone.
    void setText(const QString& text);
    /// Gives ranges of the text as given (offsets as for setCaret) their character formats.
    void setFormats(const QList<QTextLayout::FormatRange>& formats);
    const QString& text() const { return m_text; }
    /// Puts the caret at `pos` (also as the remembered position) and scrolls it into view.
    void setCaret(int pos);
    /// Selects the characters from `start` to `end`, the caret before them at `start` (also as
    /// the remembered position), and scrolls them into view.
    void selectRange(int start, int end);
    /// The remembered caret position; while the view has the focus, where the caret is now.
    int caret() const;
    /// The selected part of the text as given (with its CR LF), empty when nothing is selected.
    QString selectedText() const;
    bool hasSelection() const { return textCursor().hasSelection(); }

    /// A key the view does not use for moving: return true when it was handled.
    std::function<bool(int key, Qt::KeyboardModifiers)> keyPressed;
    std::function<void(QPoint)> rightClicked;

signals:
    /// The view's colours changed (another theme, or a palette set on a window above it).
    void paletteChanged();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int toDocument(int pos) const;
    int fromDocument(int pos) const;

    QString m_text;
    std::vector<int> m_lineStarts; // offset in m_text where each line starts
    int m_pos = 0;
    std::optional<std::pair<int, int>> m_saved; // anchor and caret in the document at focus loss
};

} // namespace quillo::kit
