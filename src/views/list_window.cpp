/*
 * Shows an entry's items in a browse control and turns its keys and clicks into signals. The
 * browse works through callbacks: it asks row() and rowCount for what to show, and moves m_current
 * through goTop, goBottom and skip. m_current is 1-based and stays 1 for an empty list, so code
 * that indexes with it checks the range first. The formats are made ahead of drawing by
 * showRows(), which needs the browse to exist.
 */
#include "views/list_window.h"

#include "kit/fonts.h"
#include "resources/icons.h"
#include "settings/settings_keys.h"
#include "views/guide_look.h"

#include <algorithm>

namespace quillo {

ListWindow::ListWindow(const ViewContext& context, const QString& title, NgEntry entry, int current)
    : EntryWindow(context, title, std::move(entry)), m_link(quilloIcon("LINK")),
      m_empty(quilloIcon("EMPTY")) {
    setObjectName("listWindow");
    // The upper bound is at least 1, since std::clamp needs its bounds in order and count() is 0
    // for an empty list.
    m_current = std::clamp(current, 1, std::max(1, count()));
    const FontSetting f = settings().font(kShortFontSection);
    finishBar();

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
    setContent(m_browse);
    showRows();
}

void ListWindow::setCurrent(int item) {
    m_current = std::clamp(item, 1, std::max(1, count()));
    m_browse->setCurrentRow(m_current);
}

QSize ListWindow::preferredSize() const {
    // Between 6 and 20 rows: 3 items ask for 6, 12 items for 12 and 50 items for 20.
    const int rows = std::min(20, std::max(6, count()));
    const int rowHeight = m_browse->fontMetrics().height() + 2;
    return {m_browse->contentWidth() + 60, rows * rowHeight + 90};
}

kit::BrowseRow ListWindow::row(int number) const {
    const auto i = static_cast<std::size_t>(number - 1);
    if (number < 1 || i >= entry().items().size()) return {};
    // An item beyond the end of the offsets is shown as leading nowhere.
    const bool leads =
        i < entry().itemOffsets().size() && linkTarget(entry().itemOffsets()[i]) != kNoEntry;
    kit::BrowseRow shown{leads ? m_link : m_empty, QStringView(entry().items()[i]).toString(), {}};
    if (i < m_formats.size()) shown.formats = m_formats[i];
    return shown;
}

// Leaves m_formats empty in the plain look, which row() takes as an item without formats.
void ListWindow::makeFormats() {
    m_formats.clear();
    const GuideLook look = guideLook(settings());
    if (look == GuideLook::Plain) return;
    m_formats.reserve(entry().itemStyles().size());
    for (const StyleRuns& runs : entry().itemStyles())
        m_formats.push_back(lookFormats(look, runs, m_browse->palette()));
}

void ListWindow::showRows() {
    makeFormats();
    m_browse->refresh();
}

void ListWindow::showLook() {
    showRows();
}

// Returns the distance really moved: at item 3 of 5, skip(10) stops at 5 and returns 2; at item 1,
// skip(-1) returns 0.
int ListWindow::skip(int rows) {
    const int old = m_current;
    m_current = std::min(std::max(m_current + rows, 1), std::max(1, count()));
    return m_current - old;
}

void ListWindow::chooseCurrent() {
    const auto i = static_cast<std::size_t>(m_current - 1);
    // In an empty list m_current is still 1, but index 0 has no offset, so nothing is asked for.
    if (i < entry().itemOffsets().size()) emit entryRequested(linkTarget(entry().itemOffsets()[i]));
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
