// A list driven by callbacks: it asks for the rows it draws and moves only through them.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeView>

#include <functional>
#include <optional>

namespace quillo::kit {

/// One row of the browse: a picture and a text, with formats over ranges of the text.
struct BrowseRow {
    QIcon picture;
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

/// The model role under which a row's formats are given.
inline constexpr int kFormatsRole = Qt::UserRole + 1;

/// Paints a row's text with its formats; rows without formats are painted as usual. On the
/// current row only the font's part of a format (bold, underline) is kept, so the row keeps the
/// current row's colours.
class FormattedRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

/// The callbacks a browse is driven by. Rows are numbered from 1; the current row is held by
/// the owner, which the browse moves only through goTop, goBottom and skip.
struct BrowseCallbacks {
    std::function<BrowseRow(int row)> row;
    std::function<int()> rowCount;
    std::function<void()> goTop;
    std::function<void()> goBottom;
    std::function<int(int rows)> skip; // returns the rows actually moved
    std::function<void()> activated;
    std::function<void(QPoint)> rightClicked;
    std::function<void(int key, Qt::KeyboardModifiers)> keyPressed;
};

class BrowseModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BrowseModel(const BrowseCallbacks& callbacks, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_callbacks(callbacks) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void reset();

private:
    const BrowseCallbacks& m_callbacks;
};

class Browse final : public QTreeView {
    Q_OBJECT
public:
    /// `current` is the owner's current row at the start.
    Browse(BrowseCallbacks callbacks, int current, QWidget* parent = nullptr);

    /// Shows row `row` (1-based) as current after the owner moved it.
    void setCurrentRow(int row);
    int currentRow() const { return m_row; }
    /// Re-reads the count and every visible row.
    void refresh();
    /// The width the rows want: the picture and the widest of the first rows.
    int contentWidth() const { return widest() + 20; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void skip(int rows);
    void toTop();
    void toBottom();
    int pageRows() const;
    void showRow();
    void fitColumns();
    int widest() const;

    BrowseCallbacks m_callbacks;
    BrowseModel* m_model;
    int m_row = 1;
    // The text width of the widest of the first rows, with a margin; measured when first needed
    // after the rows or the font changed.
    mutable std::optional<int> m_widest;
    bool m_rowPending = false; // the current row is to be shown once the list is
};

} // namespace quillo::kit
