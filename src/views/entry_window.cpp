/*
 * Builds the shell shared by the windows that show one guide entry: the bar, the bookmark shortcut
 * and the palette of the look. The constructor starts the bar, the derived window adds its
 * buttons, then finishBar() and setContent() complete it. A settings change runs through
 * followSetting() to the palette and then to the derived window's showLook().
 */
#include "views/entry_window.h"

#include "kit/button_bar.h"
#include "kit/ui_texts.h"
#include "resources/icons.h"
#include "views/guide_look.h"

#include <QShortcut>
#include <QVBoxLayout>

namespace quillo {

EntryWindow::EntryWindow(const ViewContext& context, const QString& title, NgEntry entry)
    : m_entry(std::move(entry)), m_settings(context.settings), m_texts(context.texts),
      m_bar(new kit::ButtonBar(this)) {
    setWindowTitle(title);
    setAccessibleName(title);
    m_bar->addButton("CLOSE", quilloIcon("CLOSE"), kit::uiText(m_texts, Text::Close),
                     [this] { emit closeRequested(); });
    m_bar->addButton("SEARCH", quilloIcon("SEARCH"), kit::uiText(m_texts, Text::Search), [this] {
        emit searchRequested();
        // The content gets the focus once the signal's direct slots have returned; before
        // setContent() there is none to focus.
        if (m_content) m_content->setFocus();
    });
    connect(&context.settingsSignals, &kit::SettingsSignals::settingChanged, this,
            &EntryWindow::followSetting);
}

void EntryWindow::finishBar() {
    m_bar->startGroup();
    m_bar->addButton("UP", quilloIcon("UP"), kit::uiText(m_texts, Text::Up),
                     [this] { emit upRequested(); });
    m_bar->startGroup();
    m_bar->addButton("BOOKMARK", quilloIcon("BOOKMARK"), kit::uiText(m_texts, Text::AddBookmark),
                     [this] { emit bookmarkRequested(); });
    auto* bookmark = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    // Works while the focus is anywhere inside this window, the content included, and leaves
    // Ctrl+D in sibling windows to their own shortcut.
    bookmark->setContext(Qt::WidgetWithChildrenShortcut);
    connect(bookmark, &QShortcut::activated, this, [this] { emit bookmarkRequested(); });
}

void EntryWindow::setContent(QWidget* content) {
    m_content = content;
    // Copied before the look touches it, since applyLookPalette() goes back to this copy when the
    // classic look ends.
    m_ownPalette = content->palette();
    applyLookPalette();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(content, 1);
    setFocusProxy(content);
}

void EntryWindow::applyLookPalette() {
    const bool classic = guideLook(m_settings) == GuideLook::Classic;
    m_content->setPalette(classic ? classicPalette(m_ownPalette) : m_ownPalette);
}

void EntryWindow::followSetting(const SettingKey& key) {
    // A change that comes before setContent() can be dropped, as setContent() reads the look
    // itself.
    if (!m_content || !changesGuideLook(key)) return;
    applyLookPalette();
    showLook();
}

} // namespace quillo
