#include "views/text_window.h"

#include "app/application.h"
#include "app/titles.h"
#include "kit/button_bar.h"
#include "kit/fonts.h"
#include "resources/icons.h"
#include "settings/settings_keys.h"
#include "views/copy.h"
#include "views/formatted_text.h"
#include "views/save_text.h"

#include <QFontMetrics>
#include <QMdiSubWindow>

#include <QVBoxLayout>
#include <algorithm>

namespace quillo {

TextWindow::TextWindow(Application& app, const QString& title, NgEntry entry)
    : m_app(app), m_entry(std::move(entry)), m_title(title) {
    setObjectName("textWindow");
    setWindowTitle(title);
    setAccessibleName(title);
    const FontSetting f = m_app.settings().font(kLongFontSection);

    auto* bar = new kit::ButtonBar(this);
    const QString next = m_app.text(Text::Next), prev = m_app.text(Text::Previous);
    bar->addButton("CLOSE", quilloIcon("CLOSE"), m_app.text(Text::Close),
                   [this] { closeWindow(); });
    bar->addButton("SEARCH", quilloIcon("SEARCH"), m_app.text(Text::Search),
                   [this] { search(false); });
    bar->addButton(
        "PREV", quilloIcon("PREV"), prev, [this] { previous(); }, true);
    bar->addButton("NEXT", quilloIcon("NEXT"), next, [this] { this->next(); });
    bar->addButton("JUMPPREV", quilloIcon("JUMPPREV"), prev, [this] { jump(m_entry.previous()); });
    bar->addButton("JUMPNEXT", quilloIcon("JUMPNEXT"), next, [this] { jump(m_entry.next()); });
    bar->addButton(
        "SEEALSO", quilloIcon("SEEALSO"), m_app.text(Text::SeeAlso), [this] { seeAlso(); }, true);
    bar->addButton(
        "COPY", quilloIcon("COPY"), m_app.text(Text::Copy), [this] { copy(); }, true);
    bar->addButton("PRINT", quilloIcon("PRINT"), m_app.text(Text::Print),
                   [this] { print(m_title); });
    bar->addButton("SAVEAS", quilloIcon("SAVEAS"), m_app.text(Text::SaveAs), [this] { saveAs(); });
    bar->addButton(
        "UP", quilloIcon("UP"), m_app.text(Text::Up), [this] { up(); }, true);

    m_view = new kit::TextView(this);
    m_view->setObjectName("text");
    m_view->setAccessibleName(title);
    m_view->setFont(kit::makeFont(QString::fromStdString(f.name), f.width, f.height));
    setViewText();
    m_view->keyPressed = [this](int key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_Escape) {
            closeWindow();
            return true;
        }
        if (key == Qt::Key_Backspace && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            up();
            return true;
        }
        if (auto shown = LONGKEY(key, mods)) {
            show(std::move(*shown));
            refocus();
            return true;
        }
        const bool handled = LONGKEY2(key, mods);
        m_view->setFocus();
        return handled;
    };
    m_view->rightClicked = [this](QPoint) { search(false); };
    // The guide's colours are chosen for the view's background: a new theme chooses again.
    connect(m_view, &kit::TextView::paletteChanged, this, [this] {
        if (m_app.settings().logical(kFormatting)) showText();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    setFocusProxy(m_view);
}

QWidget* TextWindow::subWindow() {
    QWidget* sub = parentWidget();
    return qobject_cast<QMdiSubWindow*>(sub) ? sub : this;
}

void TextWindow::show(NgEntry entry) {
    const bool changed = entry.offset() != m_entry.offset() || entry.text() != m_entry.text();
    m_entry = std::move(entry);
    if (!changed) return;
    setViewText();
    m_view->setCaret(0);
    m_app.showLocation();
}

void TextWindow::setViewText() {
    m_view->setText(QString::fromStdU16String(m_entry.text()));
    if (m_app.settings().logical(kFormatting))
        m_view->setFormats(shownFormats(m_entry.textStyles(), m_view->palette()));
}

void TextWindow::showText() {
    const int pos = m_view->caret();
    setViewText();
    m_view->setCaret(pos);
}

void TextWindow::up() {
    m_app.GOUP(m_entry);
}

void TextWindow::saveAs() {
    saveEntryText(this, m_app.texts(), shortTitle(QString::fromStdU16String(m_entry.text())),
                  m_view->text());
    m_view->setFocus();
}

void TextWindow::previous() {
    show(m_app.GOTOPREV(m_entry, subWindow()));
    refocus();
}

void TextWindow::next() {
    show(m_app.GOTONEXT(m_entry, subWindow()));
    refocus();
}

void TextWindow::refocus() {
    // A neighbour that is a list opened a window of its own, which keeps the front.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub) m_view->setFocus();
}

void TextWindow::jump(std::int32_t offset) {
    m_app.Dispatch(-1, linkTarget(offset), QString());
}

void TextWindow::seeAlso() {
    if (!m_entry.seeAlso().empty()) m_app.ChooseSeeAlso(m_entry, m_title);
}

std::optional<NgEntry> TextWindow::LONGKEY(int key, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::KeypadModifier)) return std::nullopt;
    if (key == Qt::Key_Plus) return m_app.GOTONEXT(m_entry, subWindow());
    if (key == Qt::Key_Minus) return m_app.GOTOPREV(m_entry, subWindow());
    return std::nullopt;
}

bool TextWindow::LONGKEY2(int key, Qt::KeyboardModifiers) {
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_F4:
        search(key == Qt::Key_F4);
        return true;
    case Qt::Key_F7:
        copy();
        return true;
    case Qt::Key_F8:
        print(shortTitle(QString::fromStdU16String(m_entry.text())));
        return true;
    default:
        return false;
    }
}

void TextWindow::search(bool again) {
    const int p = again
                      ? searchEntryAgain(m_app.searchContext(this), m_entry.text(), m_view->caret())
                      : searchEntry(m_app.searchContext(this), m_entry.text(), m_view->caret());
    m_view->setFocus();
    m_view->setCaret(p);
}

void TextWindow::print(const QString& title) {
    m_app.printing().printText(CHOOSETEXT(m_view, m_app.text(Text::Print), m_app.texts()), title,
                               this);
    m_view->setFocus();
}

void TextWindow::copy() {
    COPY(CHOOSETEXT(m_view, m_app.text(Text::Copy), m_app.texts()),
         m_app.settings().logical(kAddClipboard), m_app.state().oClip);
    m_view->setFocus();
}

void TextWindow::closeWindow() {
    kit::closeView(this);
}

void SHOWLONG(Application& app, int pos, QString title, NgEntry entry) {
    if (title.isEmpty()) title = shortTitle(QString::fromStdU16String(entry.text()));
    app.AddToHistory(title, entry.offset());
    auto* window = new TextWindow(app, title, std::move(entry));
    // Room for 80 columns of the text font and thirty lines.
    const QFontMetrics fm(window->view()->font());
    app.frame()->showView(
        window, quilloIcon("Text"),
        QSize(fm.horizontalAdvance(QString(82, u'M')) + 60, fm.lineSpacing() * 30 + 100));
    window->view()->setFocus();
    window->view()->setCaret(pos);
}

} // namespace quillo
