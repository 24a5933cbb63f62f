// The window of a short entry: a list of items, each of which may lead to another entry.
#pragma once

#include "kit/browse.h"
#include "views/entry_window.h"

#include <QSize>

namespace quillo {

/// Shows a list; what its items lead to, the way up and searching are for whoever made it, told
/// through the signals.
class ListWindow final : public EntryWindow {
    Q_OBJECT
public:
    /// Item `current` (1-based, clamped to the items) is current at first.
    ListWindow(const ViewContext& context, const QString& title, NgEntry entry, int current);

    /// The current item, 1-based.
    int current() const { return m_current; }
    int position() const override { return m_current; }
    /// Makes item `item` current, clamped to the items.
    void setCurrent(int item);
    kit::Browse* browse() const { return m_browse; }
    /// The size the window asks for: wide enough for its lines, as high as they need up to
    /// twenty rows.
    QSize preferredSize() const;

    // entryRequested(): the current item was chosen (Enter, a double click).

private:
    int count() const { return static_cast<int>(entry().items().size()); }
    kit::BrowseRow row(int number) const;
    void makeFormats();
    void showLook() override;
    void showRows();
    int skip(int rows);
    void chooseCurrent();
    void handleKey(int key, Qt::KeyboardModifiers modifiers);

    int m_current = 1;
    QIcon m_link, m_empty;
    kit::Browse* m_browse = nullptr;
    // The items' formats in the browse's colours, made once: rows are asked for on every paint.
    std::vector<QList<QTextLayout::FormatRange>> m_formats;
};

} // namespace quillo
