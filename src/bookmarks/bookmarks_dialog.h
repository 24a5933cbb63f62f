// The chooser of bookmarks: every bookmark of every guide, to open, rename, remove or reorder.
#pragma once

#include "base/texts.h"
#include "bookmarks/bookmark_check.h"
#include "settings/bookmarks.h"

#include <QDialog>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace quillo {

class BookmarksDialog final : public QDialog {
    Q_OBJECT
public:
    /// The bookmarks stored in `settings`, labelled in the language of `texts`; both must
    /// outlive the dialog. Every change (a name, the order, a removal) is stored at once.
    /// Controls, by object name: "bookmarks" (columns guide, where, name), "open", "rename",
    /// "delete", "moveUp", "moveDown", "close". F2 or a double click on a name edits it, a
    /// double click elsewhere or Enter opens the current bookmark, Delete removes it.
    BookmarksDialog(QWidget* parent, Settings& settings, const Texts& texts);
    BookmarksDialog(QWidget* parent, Settings& settings, const Texts&& texts) = delete;

    /// The bookmark to open once the dialog was accepted.
    std::optional<Bookmark> chosen() const;

private:
    /// Shows the stored bookmarks anew, row `current` current.
    void fill(int current);
    int currentRow() const;
    void rename();
    void remove();
    void moveUp();
    void moveDown();
    void storeName(QTreeWidgetItem* item, int column);
    /// Shows the list anew, row `current` current, after a change that went as `change` says:
    /// a bookmark another Quillo removed in between is said to be gone.
    void changed(BookmarkChange change, const Bookmark& bookmark, int current);
    void enableButtons();
    /// The state of `bookmark`, looked at once for each guide and offset while the dialog lasts.
    BookmarkState stateOf(const Bookmark& bookmark);

    Settings& m_settings;
    const Texts& m_texts;
    QTreeWidget* m_list = nullptr;
    std::vector<Bookmark> m_shown;      // the bookmark of each row, as the list last read them
    std::vector<QWidget*> m_rowButtons; // the buttons that act on the current row
    std::map<std::tuple<std::string, std::int32_t, BookmarkKind>, BookmarkState> m_states;
};

/// Shows the chooser; the bookmark chosen to be opened, or nothing.
std::optional<Bookmark> chooseBookmark(QWidget* parent, Settings& settings, const Texts& texts);

} // namespace quillo
