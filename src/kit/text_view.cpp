#include "kit/text_view.h"

#include <QKeyEvent>
#include <QTextBlock>

#include <algorithm>

namespace quillo::kit {

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Set after setReadOnly(), which resets these flags itself. Selection by keyboard is what
    // gives a read-only text a movable caret.
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::StyledPanel);
}

void TextView::setText(const QString& text) {
    m_text = text;
    // The document holds one block per line; a line ends at CR LF, or at a lone CR or LF.
    m_lineStarts.assign(1, 0);
    QString shown;
    shown.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            shown += u'\n';
            // After a CR LF, i stands on the LF, so "ab\r\ncd" gets the line starts 0 and 4 while
            // the document holds "ab\ncd".
            m_lineStarts.push_back(i + 1);
        } else {
            shown += c;
        }
    }
    setPlainText(shown);
}

// Takes the last line start not beyond `pos` and carries the column over. In "ab\r\ncd", 5 is
// column 1 of the line starting at 4 and becomes 4 in the document; 3, the LF, is cut back to 2.
// Needs the table that setText() fills.
int TextView::toDocument(int pos) const {
    pos = std::clamp(pos, 0, static_cast<int>(m_text.size()));
    const auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), pos);
    const auto line = static_cast<int>(it - m_lineStarts.begin()) - 1;
    const int start = m_lineStarts[static_cast<std::size_t>(line)];
    // A position inside a line break stands at the end of that line.
    const QTextBlock block = document()->findBlockByNumber(line);
    return block.position() + std::min(pos - start, std::max(0, block.length() - 1));
}

int TextView::fromDocument(int pos) const {
    const QTextBlock block = document()->findBlock(pos);
    const auto line = static_cast<std::size_t>(std::max(0, block.blockNumber()));
    // Before the first setText() the table is empty although the document already has one block.
    if (line >= m_lineStarts.size()) return static_cast<int>(m_text.size());
    return m_lineStarts[line] + (pos - block.position());
}

void TextView::setCaret(int pos) {
    // Without this, focusInEvent() would put the old selection back over the new caret.
    m_saved.reset();
    m_pos = std::clamp(pos, 0, static_cast<int>(m_text.size()));
    QTextCursor c = textCursor();
    c.setPosition(toDocument(m_pos));
    setTextCursor(c);
    ensureCursorVisible();
}

void TextView::selectRange(int start, int end) {
    m_saved.reset();
    const int size = static_cast<int>(m_text.size());
    m_pos = std::clamp(start, 0, size);
    QTextCursor c = textCursor();
    // The anchor goes to the end and the caret to the start. An `end` before `start` is raised to
    // it, which selects nothing.
    c.setPosition(toDocument(std::clamp(end, m_pos, size)));
    c.setPosition(toDocument(m_pos), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

void TextView::setFormats(const QList<QTextLayout::FormatRange>& formats) {
    if (formats.isEmpty()) return;
    QTextCursor c(document());
    c.beginEditBlock();
    for (const QTextLayout::FormatRange& range : formats) {
        if (range.length <= 0) continue;
        c.setPosition(toDocument(range.start));
        c.setPosition(toDocument(range.start + range.length), QTextCursor::KeepAnchor);
        // Merging keeps what earlier ranges set: where two overlap, the later one wins only for
        // the properties it holds.
        c.mergeCharFormat(range.format);
    }
    c.endEditBlock();
}

int TextView::caret() const {
    // The start of a selection counts as the caret, whichever way it was dragged.
    return hasFocus() ? fromDocument(textCursor().selectionStart()) : m_pos;
}

QString TextView::selectedText() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return {};
    const int from = fromDocument(c.selectionStart());
    const int to = fromDocument(c.selectionEnd());
    // Cut from m_text because the cursor's own text has its line breaks replaced by Qt's paragraph
    // separators.
    return m_text.mid(from, to - from);
}

void TextView::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) emit paletteChanged();
}

void TextView::keyPressEvent(QKeyEvent* event) {
    // The hook is asked before the base class about every key that arrives here, so it must return
    // false for keys that should still move the caret.
    if (keyPressed && keyPressed(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextView::focusOutEvent(QFocusEvent* event) {
    const QTextCursor c = textCursor();
    m_pos = fromDocument(c.selectionStart());
    // Anchor and caret are kept apart so that the selection returns with its direction; these are
    // document positions, unlike m_pos.
    m_saved = std::pair{c.anchor(), c.position()};
    QPlainTextEdit::focusOutEvent(event);
}

void TextView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // Back where the caret (and any selection) stood when the focus went, unless the caret
    // was placed anew meanwhile or the click that brought the focus placed it.
    if (m_saved && event->reason() != Qt::MouseFocusReason) {
        QTextCursor c = textCursor();
        c.setPosition(m_saved->first);
        c.setPosition(m_saved->second, QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
    m_saved.reset();
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
    if (rightClicked) rightClicked(event->pos());
    event->accept();
}

} // namespace quillo::kit
