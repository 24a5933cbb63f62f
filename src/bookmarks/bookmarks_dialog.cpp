/*
 * Lists the stored bookmarks, lets the user rename, delete, move or open one, and returns the one
 * opened. fill copies the bookmarks from the settings to m_shown and adds a row for each in the
 * same order, so a row's number is also its index there. Renames, deletions and moves go to the
 * settings at once, under the bookmark's id; after a deletion or a move, changed fills the list
 * again. chooseBookmark runs the dialog and asks for the choice once it has closed.
 */
#include "bookmarks/bookmarks_dialog.h"

#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "kit/ui_texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace quillo {

namespace {

// These follow the order of the header labels and of the texts fill gives each row.
constexpr int kGuideColumn = 0;
constexpr int kWhereColumn = 1;
constexpr int kNameColumn = 2;

QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

/// What the guide column shows: the guide's title (its file's name when it has none), with the
/// reason when the bookmark leads nowhere.
QString guideText(const Bookmark& bookmark, BookmarkState state, const Texts& texts) {
    QString shown = fromUtf8(bookmark.guideTitle);
    // Without a title, "/docs/c.ng" is shown by its last part, "c.ng".
    if (shown.isEmpty())
        shown = kit::fileNameText(std::filesystem::path(bookmark.guidePath).filename().string());
    if (state == BookmarkState::GuideMissing)
        shown += u' ' + kit::uiText(texts, Text::GuideMissing);
    else if (state == BookmarkState::EntryGone)
        shown += u' ' + kit::uiText(texts, Text::EntryGone);
    return shown;
}

} // namespace

BookmarksDialog::BookmarksDialog(QWidget* parent, Settings& settings, const Texts& texts)
    : QDialog(parent), m_settings(settings), m_texts(texts), m_list(new QTreeWidget(this)) {
    setObjectName("bookmarksDialog");
    setWindowTitle(kit::uiText(texts, Text::Bookmarks));
    setAccessibleName(kit::uiText(texts, Text::Bookmarks));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_list->setObjectName("bookmarks");
    m_list->setAccessibleName(kit::uiText(texts, Text::Bookmarks));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    // Editing starts only through editItem, which is always called for the name column.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels({kit::uiText(texts, Text::BookmarkGuide),
                             kit::uiText(texts, Text::BookmarkWhere),
                             kit::uiText(texts, Text::BookmarkName)});
    m_list->setMinimumSize(560, 240);
    m_list->header()->setStretchLastSection(true);

    const auto button = [this](const char* name, Text label) {
        auto* b = new QPushButton(kit::uiText(m_texts, label), this);
        b->setObjectName(name);
        // Keeps Open the default button when the focus moves to another one.
        b->setAutoDefault(false);
        return b;
    };
    auto* open = button("open", Text::OpenBookmark);
    open->setDefault(true);
    auto* renameButton = button("rename", Text::RenameBookmark);
    auto* deleteButton = button("delete", Text::DeleteBookmark);
    auto* up = button("moveUp", Text::MoveBookmarkUp);
    auto* down = button("moveDown", Text::MoveBookmarkDown);
    auto* close = button("close", Text::Close);
    // The buttons that need a current row, in the order they are stacked below. Close is left out
    // so that it stays enabled when the list is empty.
    m_rowButtons = {open, renameButton, deleteButton, up, down};
    connect(open, &QPushButton::clicked, this, [this] {
        if (currentRow() >= 0) accept();
    });
    connect(renameButton, &QPushButton::clicked, this, &BookmarksDialog::rename);
    connect(deleteButton, &QPushButton::clicked, this, &BookmarksDialog::remove);
    connect(up, &QPushButton::clicked, this, &BookmarksDialog::moveUp);
    connect(down, &QPushButton::clicked, this, &BookmarksDialog::moveDown);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    const auto onList = [this](QKeySequence keys, void (BookmarksDialog::*run)()) {
        auto* shortcut = new QShortcut(keys, m_list);
        // Active only while the list itself has the focus: in the name editor, a child of the
        // list, Delete must erase a character and not the bookmark.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    onList(QKeySequence(Qt::Key_F2), &BookmarksDialog::rename);
    onList(QKeySequence(Qt::Key_Delete), &BookmarksDialog::remove);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int column) {
                // A double click opens the bookmark, except on its name, where it starts an edit.
                if (column == kNameColumn)
                    m_list->editItem(item, kNameColumn);
                else
                    accept();
            });
    connect(m_list, &QTreeWidget::itemChanged, this, &BookmarksDialog::storeName);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { enableButtons(); });

    auto* buttons = new QVBoxLayout;
    for (QWidget* b : m_rowButtons)
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // Comes after m_rowButtons is set, since fill enables or disables those buttons, and before
    // the columns are fitted to the rows' texts.
    fill(0);
    for (int column : {kGuideColumn, kWhereColumn})
        m_list->resizeColumnToContents(column);
    resize(760, 360);
}

// Gives nothing unless the dialog was accepted with a current row, so Close and Escape both yield
// nullopt.
std::optional<Bookmark> BookmarksDialog::chosen() const {
    const int row = currentRow();
    if (result() != QDialog::Accepted || row < 0) return std::nullopt;
    return m_shown[static_cast<std::size_t>(row)];
}

// Rebuilds the rows from the settings and makes row `current` the current one, or the nearest that
// exists.
void BookmarksDialog::fill(int current) {
    // Colouring a name cell below would otherwise emit itemChanged and reach storeName as if the
    // user had renamed the bookmark.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    m_shown = bookmarks(m_settings);
    for (const Bookmark& bookmark : m_shown) {
        const BookmarkState state = stateOf(bookmark);
        auto* item =
            new QTreeWidgetItem(m_list, {guideText(bookmark, state, m_texts),
                                         fromUtf8(bookmark.where), fromUtf8(bookmark.name)});
        // Tree items are not editable by default, and editItem needs this flag.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setToolTip(kGuideColumn, kit::fileNameText(bookmark.guidePath));
        item->setData(kGuideColumn, Qt::UserRole, static_cast<int>(state));
        // Only the colour changes: the row can still be selected, renamed, moved, deleted or
        // opened.
        if (state != BookmarkState::Readable)
            for (int column : {kGuideColumn, kWhereColumn, kNameColumn})
                item->setForeground(column, palette().brush(QPalette::Disabled, QPalette::Text));
    }
    const int count = m_list->topLevelItemCount();
    // After the last of three rows is deleted, current is 2 and count is 2, so row 1 is taken. An
    // empty list is skipped because clamp needs an upper bound of at least 0.
    if (count > 0) m_list->setCurrentItem(m_list->topLevelItem(std::clamp(current, 0, count - 1)));
    // Called directly because currentItemChanged is blocked here.
    enableButtons();
}

// Checks a guide entry once and remembers the answer in m_states, so that filling the list after
// each change does not open the guides again. A guide that disappears while the dialog is open
// therefore keeps its earlier state.
BookmarkState BookmarksDialog::stateOf(const Bookmark& bookmark) {
    const auto key = std::tuple(bookmark.guidePath, bookmark.offset, bookmark.kind);
    const auto found = m_states.find(key);
    if (found != m_states.end()) return found->second;
    return m_states.emplace(key, bookmarkState(bookmark)).first->second;
}

int BookmarksDialog::currentRow() const {
    QTreeWidgetItem* item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

void BookmarksDialog::enableButtons() {
    const bool any = currentRow() >= 0;
    for (QWidget* b : m_rowButtons)
        b->setEnabled(any);
}

void BookmarksDialog::rename() {
    if (QTreeWidgetItem* item = m_list->currentItem()) m_list->editItem(item, kNameColumn);
}

// Receives the end of an edit in the list; what fill writes does not arrive here, as it blocks the
// signals.
void BookmarksDialog::storeName(QTreeWidgetItem* item, int column) {
    if (column != kNameColumn) return;
    const int row = m_list->indexOfTopLevelItem(item);
    if (row < 0) return;
    const Bookmark& bookmark = m_shown[static_cast<std::size_t>(row)];
    const BookmarkChange change =
        renameBookmark(m_settings, bookmarkId(bookmark), item->text(kNameColumn).toStdString());
    if (change != BookmarkChange::Done) changed(change, bookmark, row);
}

// Deletes without asking. The same row number is then made current, which selects the bookmark
// that followed the deleted one.
void BookmarksDialog::remove() {
    const int row = currentRow();
    if (row < 0) return;
    // A copy, because changed replaces m_shown before it reads the name for its message.
    const Bookmark bookmark = m_shown[static_cast<std::size_t>(row)];
    changed(removeBookmark(m_settings, bookmarkId(bookmark)), bookmark, row);
}

void BookmarksDialog::moveUp() {
    const int row = currentRow();
    // Covers both the top row and no current row, which is -1.
    if (row <= 0) return;
    const Bookmark bookmark = m_shown[static_cast<std::size_t>(row)];
    // The row passed on is the bookmark's new place, so the selection moves with it and the button
    // can be pressed repeatedly.
    changed(moveBookmarkUp(m_settings, bookmarkId(bookmark)), bookmark, row - 1);
}

void BookmarksDialog::moveDown() {
    const int row = currentRow();
    // The last row has nothing below it: with three rows, row 2 stops here.
    if (row < 0 || row + 1 >= m_list->topLevelItemCount()) return;
    const Bookmark bookmark = m_shown[static_cast<std::size_t>(row)];
    changed(moveBookmarkDown(m_settings, bookmarkId(bookmark)), bookmark, row + 1);
}

// Shows the list again whatever the result; only Gone, a bookmark no longer stored, also brings up
// a message.
void BookmarksDialog::changed(BookmarkChange change, const Bookmark& bookmark, int current) {
    // Shown anew first: the message is answered over the list as it is stored now.
    fill(current);
    if (change == BookmarkChange::Gone)
        kit::warningBox(this, kit::uiText(m_texts, Text::Bookmarks),
                        kit::uiText(m_texts, Text::BookmarkGone).arg(fromUtf8(bookmark.name)));
}

// A nullopt does not undo anything: changes made in the dialog are already in the settings when it
// closes.
std::optional<Bookmark> chooseBookmark(QWidget* parent, Settings& settings, const Texts& texts) {
    BookmarksDialog dialog(parent, settings, texts);
    dialog.exec();
    return dialog.chosen();
}

} // namespace quillo
