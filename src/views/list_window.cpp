#include "views/list_window.h"

#include "kit/button_bar.h"
#include "kit/fonts.h"
#include "kit/ui_texts.h"
#include "resources/icons.h"
#include "settings/settings_keys.h"
#include "views/guide_look.h"

#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

ListWindow::ListWindow(const ViewContext& context, const QString& title, NgEntry entry, int current)
    : m_entry(std::move(entry)), m_settings(context.settings), m_link(quilloIcon("LINK")),
      m_empty(quilloIcon("EMPTY")) {
    setObjectName("listWindow");
    setWindowTitle(title);
    setAccessibleName(title);
    m_current = std::clamp(current, 1, std::max(1, count()));

    const FontSetting f = m_settings.font(kShortFontSection);
    const Texts& texts = context.texts;

    auto* bar = new kit::ButtonBar(this);
    bar->addButton("CLOSE", quilloIcon("CLOSE"), kit::uiText(texts, Text::Close),
                   [this] { emit closeRequested(); });
    bar->addButton("SEARCH", quilloIcon("SEARCH"), kit::uiText(texts, Text::Search), [this] {
        emit searchRequested();
        m_browse->setFocus();
    });
    bar->startGroup();
    bar->addButton("UP", quilloIcon("UP"), kit::uiText(texts, Text::Up),
                   [this] { emit upRequested(); });
    bar->startGroup();
    bar->addButton("BOOKMARK", quilloIcon("BOOKMARK"), kit::uiText(texts, Text::AddBookmark),
                   [this] { emit bookmarkRequested(); });
    auto* bookmark = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    bookmark->setContext(Qt::WidgetWithChildrenShortcut);
    connect(bookmark, &QShortcut::activated, this, [this] { emit bookmarkRequested(); });

    kit::BrowseCallbacks cb;
    cb.row = [this](int number) { return row(number); };
    cb.rowCount = [this] { return count(); };
    cb.goTop = [this] { m_current = 1; };
    cb.goBottom = [this] { m_current = std::max(1, count()); };
    cb.skip = [this](int rows) { return skip(rows); };
    cb.activated = [this] { chooseCurrent(); };
    cb.rightClicked = [this](QPoint) {
        emit searchRequested();
        m_browse->setFocus();
    };
    cb.keyPressed = [this](int key, Qt::KeyboardModifiers mods) { handleKey(key, mods); };
    m_browse = new kit::Browse(std::move(cb), m_current, this);
    m_browse->setObjectName("browse");
    m_browse->setAccessibleName(title);
    m_browse->setFont(kit::makeFont(QString::fromStdString(f.name), f.width, f.height));
    m_ownPalette = m_browse->palette();
    setBrowsePalette();
    showRows();
    connect(&context.settingsSignals, &kit::SettingsSignals::settingChanged, this,
            &ListWindow::followSetting);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browse, 1);
    setFocusProxy(m_browse);
}

void ListWindow::setCurrent(int item) {
    m_current = std::clamp(item, 1, std::max(1, count()));
    m_browse->setCurrentRow(m_current);
}

QSize ListWindow::preferredSize() const {
    const int rows = std::min(20, std::max(6, count()));
    const int rowHeight = m_browse->fontMetrics().height() + 2;
    return {m_browse->contentWidth() + 60, rows * rowHeight + 90};
}

kit::BrowseRow ListWindow::row(int number) const {
    const auto i = static_cast<std::size_t>(number - 1);
    if (number < 1 || i >= m_entry.items().size()) return {};
    const bool leads =
        i < m_entry.itemOffsets().size() && linkTarget(m_entry.itemOffsets()[i]) != kNoEntry;
    kit::BrowseRow shown{leads ? m_link : m_empty, QStringView(m_entry.items()[i]).toString(), {}};
    if (i < m_formats.size()) shown.formats = m_formats[i];
    return shown;
}

void ListWindow::makeFormats() {
    m_formats.clear();
    const GuideLook look = guideLook(m_settings);
    if (look == GuideLook::Plain) return;
    m_formats.reserve(m_entry.itemStyles().size());
    for (const StyleRuns& runs : m_entry.itemStyles())
        m_formats.push_back(lookFormats(look, runs, m_browse->palette()));
}

void ListWindow::setBrowsePalette() {
    const bool classic = guideLook(m_settings) == GuideLook::Classic;
    m_browse->setPalette(classic ? classicPalette(m_ownPalette) : m_ownPalette);
}

void ListWindow::showRows() {
    makeFormats();
    m_browse->refresh();
}

void ListWindow::followSetting(const SettingKey& key) {
    if (!changesGuideLook(key)) return;
    setBrowsePalette();
    showRows();
}

int ListWindow::skip(int rows) {
    const int old = m_current;
    m_current = std::min(std::max(m_current + rows, 1), std::max(1, count()));
    return m_current - old;
}

void ListWindow::chooseCurrent() {
    const auto i = static_cast<std::size_t>(m_current - 1);
    if (i < m_entry.itemOffsets().size()) emit entryRequested(linkTarget(m_entry.itemOffsets()[i]));
}

void ListWindow::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Escape:
        emit closeRequested();
        return;
    case Qt::Key_Backspace:
        if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier))) emit upRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseCurrent();
        return;
    case Qt::Key_Space:
        emit searchRequested();
        return;
    case Qt::Key_F4:
        emit searchAgainRequested();
        return;
    default:
        return;
    }
}

} // namespace quillo
