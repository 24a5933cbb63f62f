#include "views/list_window.h"

#include "app/application.h"
#include "app/titles.h"
#include "kit/button_bar.h"
#include "kit/fonts.h"
#include "resources/icons.h"
#include "settings/settings_keys.h"
#include "views/formatted_text.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

ListWindow::ListWindow(Application& app, const QString& title, NgEntry entry, int current)
    : m_app(app), m_entry(std::move(entry)), m_link(quilloIcon("LINK")),
      m_empty(quilloIcon("EMPTY")) {
    setObjectName("listWindow");
    setWindowTitle(title);
    setAccessibleName(title);
    m_current = std::clamp(current, 1, std::max(1, count()));

    const FontSetting f = m_app.settings().font(kShortFontSection);

    auto* bar = new kit::ButtonBar(this);
    bar->addButton("CLOSE", quilloIcon("CLOSE"), m_app.text(Text::Close),
                   [this] { closeWindow(); });
    bar->addButton("SEARCH", quilloIcon("SEARCH"), m_app.text(Text::Search),
                   [this] { search(false); });
    bar->addButton(
        "UP", quilloIcon("UP"), m_app.text(Text::Up), [this] { m_app.GOUP(m_entry); }, true);

    kit::BrowseCallbacks cb;
    cb.row = [this](int row) { return line(row); };
    cb.rowCount = [this] { return count(); };
    cb.goTop = [this] { m_current = 1; };
    cb.goBottom = [this] { m_current = std::max(1, count()); };
    cb.skip = [this](int rows) { return skip(rows); };
    cb.activated = [this] { openCurrent(); };
    cb.rightClicked = [this](QPoint) { search(false); };
    cb.keyPressed = [this](int key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_Escape) {
            closeWindow();
            return;
        }
        if (key == Qt::Key_Backspace && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            m_app.GOUP(m_entry);
            return;
        }
        if (const int moved = SHORTKEY(key, mods); moved > 0) {
            m_current = moved;
            m_browse->setCurrentRow(m_current);
        }
    };
    m_browse = new kit::Browse(std::move(cb), m_current, this);
    m_browse->setObjectName("browse");
    m_browse->setAccessibleName(title);
    m_browse->setFont(kit::makeFont(QString::fromStdString(f.name), f.width, f.height));
    showRows();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browse, 1);
    setFocusProxy(m_browse);
}

kit::BrowseRow ListWindow::line(int row) const {
    const auto i = static_cast<std::size_t>(row - 1);
    if (row < 1 || i >= m_entry.items().size()) return {};
    const bool leads =
        i < m_entry.itemOffsets().size() && linkTarget(m_entry.itemOffsets()[i]) != kNoEntry;
    kit::BrowseRow shown{
        leads ? m_link : m_empty, QString::fromStdU16String(m_entry.items()[i]), {}};
    if (i < m_formats.size()) shown.formats = m_formats[i];
    return shown;
}

void ListWindow::makeFormats() {
    m_formats.clear();
    if (!m_app.settings().logical(kFormatting)) return;
    m_formats.reserve(m_entry.itemStyles().size());
    for (const StyleRuns& runs : m_entry.itemStyles())
        m_formats.push_back(shownFormats(runs, m_browse->palette()));
}

void ListWindow::showRows() {
    makeFormats();
    m_browse->refresh();
}

int ListWindow::skip(int rows) {
    const int old = m_current;
    m_current = std::min(std::max(m_current + rows, 1), std::max(1, count()));
    return m_current - old;
}

void ListWindow::openCurrent() {
    const auto i = static_cast<std::size_t>(m_current - 1);
    if (i < m_entry.itemOffsets().size())
        m_app.Dispatch(-1, linkTarget(m_entry.itemOffsets()[i]), QString());
}

int ListWindow::SHORTKEY(int key, Qt::KeyboardModifiers) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openCurrent();
        return 0;
    case Qt::Key_Space:
    case Qt::Key_F4: {
        const int found =
            key == Qt::Key_F4
                ? searchEntryAgain(m_app.searchContext(this), m_entry.items(), m_current)
                : searchEntry(m_app.searchContext(this), m_entry.items(), m_current);
        return found != m_current ? found : 0;
    }
    default:
        return 0;
    }
}

void ListWindow::search(bool again) {
    m_current =
        std::clamp(again ? searchEntryAgain(m_app.searchContext(this), m_entry.items(), m_current)
                         : searchEntry(m_app.searchContext(this), m_entry.items(), m_current),
                   1, std::max(1, count()));
    m_browse->setCurrentRow(m_current);
    m_browse->setFocus();
}

void ListWindow::closeWindow() {
    kit::closeView(this);
}

void SHOWSHORT(Application& app, int pos, QString title, NgEntry entry) {
    if (title.isEmpty() && !entry.items().empty())
        title = shortTitle(QString::fromStdU16String(entry.items().front()));
    app.AddToHistory(title, entry.offset());
    auto* window = new ListWindow(app, title, std::move(entry), pos);
    // Wide enough for the lines, as high as they need up to twenty rows.
    const int rows = std::min(20, std::max(6, static_cast<int>(window->entry().items().size())));
    const int rowHeight = window->browse()->fontMetrics().height() + 2;
    app.frame()->showView(window, quilloIcon("List"),
                          QSize(window->browse()->contentWidth() + 60, rows * rowHeight + 90));
    window->browse()->setFocus();
}

} // namespace quillo
