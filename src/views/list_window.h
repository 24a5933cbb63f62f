// The window of a short entry: a list of items, each of which may lead to another entry.
#pragma once

#include "guide/ng_entry.h"
#include "kit/browse.h"

#include <QWidget>

namespace quillo {

class Application;

class ListWindow final : public QWidget {
    Q_OBJECT
public:
    ListWindow(Application& app, const QString& title, NgEntry entry, int current);

    const NgEntry& entry() const { return m_entry; }
    /// The current item, 1-based.
    int current() const { return m_current; }
    kit::Browse* browse() const { return m_browse; }
    /// The window's key handler: the new current item when a search moved it, else 0.
    int SHORTKEY(int key, Qt::KeyboardModifiers modifiers);
    /// Shows the rows again, formatted or plain as the setting says.
    void showRows();

private:
    int count() const { return static_cast<int>(m_entry.items().size()); }
    kit::BrowseRow line(int row) const;
    void makeFormats();
    int skip(int rows);
    void openCurrent();
    void search(bool again);
    void closeWindow();

    Application& m_app;
    NgEntry m_entry;
    int m_current = 1;
    QIcon m_link, m_empty;
    kit::Browse* m_browse = nullptr;
    // The items' formats in the browse's colours, made once: rows are asked for on every paint.
    std::vector<QList<QTextLayout::FormatRange>> m_formats;
};

/// Opens a short entry in a new list window with item `pos` current.
void SHOWSHORT(Application& app, int pos, QString title, NgEntry entry);

} // namespace quillo
