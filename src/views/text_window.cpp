/*
 * Shows one entry's text and lets another take its place in the same window. Stepping is a round
 * trip: a button or keypad key reaches step(), which emits stepRequested(), and the receiver can
 * hand the neighbour back through showEntry(). Text and formats are set together by setViewText(),
 * for a new entry as for a new look. Copying, printing and saving give the focus back to the view,
 * so that its keys go on working; stepping does so unless another sub-window has become the active
 * one.
 */
#include "views/text_window.h"

#include "kit/button_bar.h"
#include "kit/fonts.h"
#include "kit/ui_texts.h"
#include "resources/icons.h"
#include "settings/settings_keys.h"
#include "views/copy.h"
#include "views/guide_look.h"
#include "views/save_text.h"
#include "views/titles.h"

#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace quillo {

TextWindow::TextWindow(const ViewContext& context, const QString& title, NgEntry entry)
    : EntryWindow(context, title, std::move(entry)), m_title(title) {
    setObjectName("textWindow");
    const FontSetting f = settings().font(kLongFontSection);

    kit::ButtonBar* bar = this->bar();
    const QString next = kit::uiText(texts(), Text::Next);
    const QString prev = kit::uiText(texts(), Text::Previous);
    bar->startGroup();
    bar->addButton("PREV", quilloIcon("PREV"), prev, [this] { previous(); });
    // The local string `next` hides the method of that name, hence this->next().
    bar->addButton("NEXT", quilloIcon("NEXT"), next, [this] { this->next(); });
    // PREV and NEXT step in this window; the two JUMP buttons ask for the neighbour through
    // entryRequested(), as a link does.
    bar->addButton("JUMPPREV", quilloIcon("JUMPPREV"), prev,
                   [this] { emit entryRequested(linkTarget(this->entry().previous())); });
    bar->addButton("JUMPNEXT", quilloIcon("JUMPNEXT"), next,
                   [this] { emit entryRequested(linkTarget(this->entry().next())); });
    bar->startGroup();
    bar->addButton("SEEALSO", quilloIcon("SEEALSO"), kit::uiText(texts(), Text::SeeAlso), [this] {
        if (!this->entry().seeAlso().empty()) emit seeAlsoRequested();
    });
    bar->startGroup();
    bar->addButton("COPY", quilloIcon("COPY"), kit::uiText(texts(), Text::Copy),
                   [this] { copy(); });
    bar->addButton("PRINT", quilloIcon("PRINT"), kit::uiText(texts(), Text::Print),
                   [this] { print(m_title); });
    bar->addButton("SAVEAS", quilloIcon("SAVEAS"), kit::uiText(texts(), Text::SaveAs),
                   [this] { saveAs(); });
    finishBar();

    m_view = new kit::TextView(this);
    m_view->setObjectName("text");
    m_view->setAccessibleName(title);
    m_view->setFont(kit::makeFont(QString::fromStdString(f.name), f.width, f.height));
    setContent(m_view);
    // Needs m_view, whose palette the formats are made from.
    setViewText();
    m_view->keyPressed = [this](int key, Qt::KeyboardModifiers mods) {
        return handleKey(key, mods);
    };
    m_view->rightClicked = [this](QPoint) {
        emit searchRequested();
        m_view->setFocus();
    };
    // The guide's colours are chosen for the view's background: a new theme chooses again.
    connect(m_view, &kit::TextView::paletteChanged, this, [this] {
        if (guideLook(settings()) == GuideLook::Formatted) showText();
    });
}

QSize TextWindow::preferredSize() const {
    const QFontMetrics fm(m_view->font());
    return {fm.horizontalAdvance(QString(82, u'M')) + 60, fm.lineSpacing() * 30 + 100};
}

// The caption belongs to the MDI sub-window when there is one; otherwise this window carries it
// itself.
QWidget* TextWindow::subWindow() {
    QWidget* sub = parentWidget();
    return qobject_cast<QMdiSubWindow*>(sub) ? sub : this;
}

void TextWindow::showEntry(NgEntry entry, const QString& caption) {
    subWindow()->setWindowTitle(caption);
    // Compared before setEntry() replaces the old entry and `entry` is moved from. Both offset and
    // text count, so another text at the same offset is still shown as a change.
    const bool changed =
        entry.offset() != this->entry().offset() || entry.text() != this->entry().text();
    setEntry(std::move(entry));
    if (!changed) return;
    setViewText();
    m_view->setCaret(0);
    emit entryChanged();
}

void TextWindow::moveCaretTo(int position) {
    m_view->setFocus();
    m_view->setCaret(position);
}

void TextWindow::setViewText() {
    m_view->setText(QString::fromStdU16String(entry().text()));
    m_view->setFormats(lookFormats(guideLook(settings()), entry().textStyles(), m_view->palette()));
}

// Sets the same entry again for a new look or palette; the caret is read before the text is
// replaced and put back afterwards, so the reader keeps the place.
void TextWindow::showText() {
    const int pos = m_view->caret();
    setViewText();
    m_view->setCaret(pos);
}

void TextWindow::showLook() {
    showText();
}

void TextWindow::previous() {
    step(entry().previous());
}

void TextWindow::next() {
    step(entry().next());
}

void TextWindow::step(std::int32_t offset) {
    emit stepRequested(offset);
    refocus();
}

void TextWindow::refocus() {
    // A neighbour that is a list opened a window of its own, which keeps the front.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Without a sub-window or an MDI area there is no other window to keep in front, so the view
    // takes the focus.
    if (!sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub) m_view->setFocus();
}

void TextWindow::saveAs() {
    // The name is suggested from the text shown, not from m_title, which still holds the opening
    // title after a step to another entry.
    saveEntryText(this, texts(), shortTitle(QString::fromStdU16String(entry().text())),
                  m_view->text());
    m_view->setFocus();
}

void TextWindow::print(const QString& title) {
    emit printRequested(chooseText(m_view, kit::uiText(texts(), Text::Print), texts()), title);
    m_view->setFocus();
}

void TextWindow::copy() {
    emit copyRequested(chooseText(m_view, kit::uiText(texts(), Text::Copy), texts()));
    m_view->setFocus();
}

// Returns true for a key it has acted on, false for the others. Escape and Backspace return before
// the view is given the focus, as they ask to leave this entry.
bool TextWindow::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape) {
        emit closeRequested();
        return true;
    }
    if (key == Qt::Key_Backspace && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        emit upRequested();
        return true;
    }
    // Plus and minus step only from the keypad; typed on the main keys they reach the default
    // below and return false.
    if (modifiers & Qt::KeypadModifier) {
        if (key == Qt::Key_Plus) {
            step(entry().next());
            return true;
        }
        if (key == Qt::Key_Minus) {
            step(entry().previous());
            return true;
        }
    }
    switch (key) {
    case Qt::Key_Space:
        emit searchRequested();
        break;
    case Qt::Key_F4:
        emit searchAgainRequested();
        break;
    case Qt::Key_F7:
        copy();
        break;
    case Qt::Key_F8:
        print(shortTitle(QString::fromStdU16String(entry().text())));
        break;
    default:
        m_view->setFocus();
        return false;
    }
    m_view->setFocus();
    return true;
}

} // namespace quillo
