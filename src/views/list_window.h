// The window of a short entry: a list of items, each of which may lead to another entry.
#pragma once

#include "guide/ng_entry.h"
#include "kit/browse.h"
#include "views/view_context.h"

#include <QSize>
#include <QWidget>

namespace quillo {

/// Shows a list; what its items lead to, the way up and searching are for whoever made it, told
/// through the signals.
class ListWindow final : public QWidget {
    Q_OBJECT
public:
    /// Item `current` (1-based, clamped to the items) is current at first.
    ListWindow(const ViewContext& context, const QString& title, NgEntry entry, int current);

    const NgEntry& entry() const { return m_entry; }
    /// The current item, 1-based.
    int current() const { return m_current; }
    /// Makes item `item` current, clamped to the items.
    void setCurrent(int item);
    kit::Browse* browse() const { return m_browse; }
    /// The size the window asks for: wide enough for its lines, as high as they need up to
    /// twenty rows.
    QSize preferredSize() const;

signals:
    /// The current item was chosen (Enter, a double click): the entry it leads to, or kNoEntry.
    void entryRequested(std::int32_t offset);
    /// The list this one is reached from is asked for (Up, Backspace).
    void upRequested();
    /// A search of the items from the current one is asked for, with the search dialog.
    void searchRequested();
    /// The last search is asked for again, without the dialog (F4).
    void searchAgainRequested();
    /// A bookmark of the entry shown is asked for (Ctrl+D, the Bookmark button).
    void bookmarkRequested();
    /// The window is to be closed (Close, Esc).
    void closeRequested();

private:
    int count() const { return static_cast<int>(m_entry.items().size()); }
    kit::BrowseRow row(int number) const;
    void makeFormats();
    void setBrowsePalette();
    void showRows();
    int skip(int rows);
    void chooseCurrent();
    void handleKey(int key, Qt::KeyboardModifiers modifiers);
    void followSetting(const SettingKey& key);

    NgEntry m_entry;
    int m_current = 1;
    Settings& m_settings;
    QIcon m_link, m_empty;
    kit::Browse* m_browse = nullptr;
    // The browse's colours before the classic look, given back when it ends.
    QPalette m_ownPalette;
    // The items' formats in the browse's colours, made once: rows are asked for on every paint.
    std::vector<QList<QTextLayout::FormatRange>> m_formats;
};

} // namespace quillo
