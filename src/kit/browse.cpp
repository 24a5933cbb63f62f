/*
 * Shows a two-column list, picture and text, whose content and movement come from the owner's
 * callbacks. BrowseModel fetches rows through them when the view asks, and FormattedRowDelegate
 * draws the text column. Keys and clicks go to the owner first; Browse then adjusts its own copy
 * of the current row and showRow() turns that into a selection and a scroll position. Measuring
 * and selecting wait while the list is hidden, and showEvent() catches up.
 */
#include "kit/browse.h"

#include <QApplication>
#include <QFontInfo>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace quillo::kit {

// A valid parent is a row, and rows have no children, so the tree view stays a flat list. A
// missing callback or a negative count gives 0 rows.
int BrowseModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_callbacks.rowCount ? 0 : std::max(0, m_callbacks.rowCount());
}

int BrowseModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
    // Model rows count from 0 and the callbacks from 1, so index row 4 asks for row 5. A request
    // answered below builds the whole BrowseRow and keeps one part of it, so the row callback
    // should be cheap.
    if (!index.isValid() || !m_callbacks.row) return {};
    if (index.column() == 0 && role == Qt::DecorationRole)
        return m_callbacks.row(index.row() + 1).picture;
    if (index.column() == 1 && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return m_callbacks.row(index.row() + 1).text;
    if (index.column() == 1 && role == kFormatsRole) {
        const QList<QTextLayout::FormatRange> formats = m_callbacks.row(index.row() + 1).formats;
        // An invalid value, not an empty list, tells the delegate that the row needs no special
        // painting.
        return formats.isEmpty() ? QVariant() : QVariant::fromValue(formats);
    }
    return {};
}

// Paints in two passes: the style draws the item with its text removed, which leaves the
// background and selection, and then a QTextLayout draws the formatted text on top.
void FormattedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QVariant value = index.data(kFormatsRole);
    if (!value.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QList<QTextLayout::FormatRange> formats = value.value<QList<QTextLayout::FormatRange>>();
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Taken out after the copy above; otherwise the style would draw the plain text under the
    // formatted one.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const bool current = opt.state & QStyle::State_Selected;
    if (current)
        for (QTextLayout::FormatRange& range : formats) {
            range.format.clearForeground();
            range.format.clearBackground();
        }
    QTextLayout layout(text, opt.font);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The width is far beyond any real row, so the text stays on one line and does not wrap.
    if (line.isValid()) line.setLineWidth(1e6);
    layout.endLayout();

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // Qt's common style indents item text by this same margin plus one pixel, so formatted and
    // plain rows line up.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    // Centres the line vertically: an area 20 high and a text 14 high leave 3 pixels above it.
    const QPointF at(area.left() + margin,
                     area.top() + (area.height() - layout.boundingRect().height()) / 2);
    painter->save();
    // The layout knows nothing of the cell, so without the clip a long line could be drawn outside
    // it.
    painter->setClipRect(area);
    painter->setPen(
        opt.palette.color(QPalette::Normal, current ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, at);
    painter->restore();
}

// A model reset makes attached views drop their selection and current index, so refresh() has to
// select the row again afterwards.
void BrowseModel::reset() {
    beginResetModel();
    endResetModel();
}

// The model keeps a reference to the callbacks, so it is given the member m_callbacks, not the
// parameter, which was moved from. The member must stay declared before m_model.
Browse::Browse(BrowseCallbacks callbacks, int current, QWidget* parent)
    : QTreeView(parent), m_callbacks(std::move(callbacks)),
      m_model(new BrowseModel(m_callbacks, this)), m_row(current) {
    setModel(m_model);
    setItemDelegateForColumn(1, new FormattedRowDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view take one row's height for the whole list instead of asking for the height of
    // row after row.
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setIconSize(QSize(14, 14));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // fitColumns() sets both widths itself; a stretching last section or user resizing would work
    // against it.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // Black on white, the current row white on grey whether or not the list has the focus.
    QPalette p = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, Qt::white);
        p.setColor(group, QPalette::Text, Qt::black);
        p.setColor(group, QPalette::Highlight, QColor(0x80, 0x80, 0x80));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(p);
    refresh();
}

void Browse::refresh() {
    // The order matters: the model and the cached width are renewed before the columns are fitted,
    // and the row is selected last because the reset cleared the selection.
    m_model->reset();
    m_widest.reset();
    // A hidden list is measured when it is shown or its size is asked for.
    if (isVisible()) fitColumns();
    showRow();
}

// Measures once and keeps the result until refresh() drops it. With rows 120 and 300 pixels wide
// and an average character of 7, the result is 300 + 14 = 314; with no rows only the margin
// remains.
int Browse::widest() const {
    if (m_widest) return *m_widest;
    // The text column is as wide as the widest of the first rows, so that long lines scroll
    // sideways instead of being cut; only those rows are asked for. A fixed-pitch font has
    // neither kerning nor ligatures that change a line's width, so its lines are measured a
    // character at a time (a character a fallback font draws is measured in that font) instead
    // of being shaped whole.
    constexpr int kMeasuredRows = 256;
    const int count = std::min(m_model->rowCount(), kMeasuredRows);
    const QFontMetrics fm(font());
    const bool fixedPitch = QFontInfo(font()).fixedPitch();
    // Advances already measured, by UTF-16 unit, so a character repeated over many rows is
    // measured once.
    QHash<char16_t, int> advances;
    int width = 0;
    for (int r = 1; r <= count; ++r) {
        const QString text = m_callbacks.row(r).text;
        if (!fixedPitch) {
            width = std::max(width, fm.horizontalAdvance(text));
            continue;
        }
        int line = 0;
        for (const QChar c : text) {
            auto known = advances.constFind(c.unicode());
            if (known == advances.cend())
                known = advances.insert(c.unicode(), fm.horizontalAdvance(c));
            line += *known;
        }
        width = std::max(width, line);
    }
    m_widest = width + fm.averageCharWidth() * 2;
    return *m_widest;
}

void Browse::fitColumns() {
    // contentWidth() in the header adds the same 20, so the two must change together.
    constexpr int picture = 20;
    setColumnWidth(0, picture);
    // With a widest text of 314, a viewport of 500 gives a text column of 480, which fills the
    // list; a viewport of 200 gives 314, and the list scrolls sideways.
    setColumnWidth(1, std::max(widest(), viewport()->width() - picture));
}

void Browse::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    fitColumns();
    // The widget already counts as visible here, so showRow() does its work. The flag keeps a
    // later show from scrolling the list back to the current row when nothing is waiting.
    if (m_rowPending) showRow();
}

void Browse::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    fitColumns();
}

void Browse::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    // Rows as high and the text column as wide as the new font needs.
    if (event->type() == QEvent::FontChange) refresh();
}

// Tells the owner nothing, since the owner has already moved; going through skip() would move it a
// second time.
void Browse::setCurrentRow(int row) {
    m_row = row;
    showRow();
}

void Browse::showRow() {
    // A hidden list selects and scrolls to its current row when it is shown.
    if (!isVisible()) {
        m_rowPending = true;
        return;
    }
    m_rowPending = false;
    const int count = m_model->rowCount();
    if (count <= 0) return;
    // An out-of-range row is shown as the nearest one: row 9 of 5 selects index 4. Only the
    // selection is clamped; m_row keeps its 9.
    const QModelIndex index = m_model->index(std::clamp(m_row, 1, count) - 1, 1);
    // Up or down only: scrolling to a text cell wider than the list would push the pictures
    // out of view.
    const int sideways = horizontalScrollBar()->value();
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
    horizontalScrollBar()->setValue(sideways);
    viewport()->update();
}

void Browse::skip(int rows) {
    if (!m_callbacks.skip || rows == 0) return;
    // Moves by what the owner reports, not by what was asked: from row 3, skip(10) answered with 4
    // ends at row 7. Without the callback the list does not move.
    m_row += m_callbacks.skip(rows);
    showRow();
}

void Browse::toTop() {
    if (m_callbacks.goTop) m_callbacks.goTop();
    m_row = 1;
    showRow();
}

void Browse::toBottom() {
    if (m_callbacks.goBottom) m_callbacks.goBottom();
    // The count is read after the owner has moved, so a change made by goBottom is seen. An empty
    // list gives row 1, as in toTop().
    m_row = std::max(1, m_model->rowCount());
    showRow();
}

int Browse::pageRows() const {
    // The height hint is -1 when there is no row, so it is raised to 1 before the division.
    const int h = std::max(1, sizeHintForRow(0));
    // A page is one row less than fits, so a row stays in view as a landmark: 200 pixels at 18 a
    // row hold 11, and the step is 10. A very low list still moves by 1.
    return std::max(1, viewport()->height() / h - 1);
}

void Browse::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        skip(-1);
        break;
    case Qt::Key_Down:
        skip(1);
        break;
    case Qt::Key_PageUp:
        skip(-pageRows());
        break;
    case Qt::Key_PageDown:
        skip(pageRows());
        break;
    case Qt::Key_Home:
        toTop();
        break;
    case Qt::Key_End:
        toBottom();
        break;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    // Once the owner takes keys, QTreeView no longer sees them, so its own handling, such as the
    // search by typing, is off.
    default:
        if (m_callbacks.keyPressed)
            m_callbacks.keyPressed(event->key(), event->modifiers());
        else
            QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
}

// The base class is not called, as it would select the clicked row without asking the owner.
// Clicking index 4 while row 2 is current asks for 4 + 1 - 2 = 3 rows down.
void Browse::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) skip(index.row() + 1 - m_row);
    event->accept();
}

void Browse::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The first press has already tried to make this row current. If the owner refused or moved
    // elsewhere, the rows differ and nothing is activated.
    if (event->button() == Qt::LeftButton && index.isValid() && index.row() + 1 == m_row &&
        m_callbacks.activated)
        m_callbacks.activated();
    event->accept();
}

void Browse::contextMenuEvent(QContextMenuEvent* event) {
    if (m_callbacks.rightClicked) m_callbacks.rightClicked(event->pos());
    event->accept();
}

} // namespace quillo::kit
