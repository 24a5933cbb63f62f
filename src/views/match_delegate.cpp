/*
 * Draws a list item in two passes when the model gives a match for it. The style first draws the
 * item with its text removed, then the text is drawn over it in three pieces, the middle one bold.
 * Items without a match go to the base class.
 */
#include "views/match_delegate.h"

#include "views/hit_list_model.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace quillo {

void MatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const QVariant match = index.data(HitListModel::kMatchRole);
    if (!match.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // With the text gone the style still draws the rest of the item, and the text does not appear
    // twice.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const QPoint span = match.toPoint();
    // Both ends are forced into the text and into order: for 10 characters a span of 7 to 20
    // becomes 7 to 10, and 5 to 3 becomes an empty match at 5.
    const int start = std::clamp(span.x(), 0, static_cast<int>(text.size()));
    const int end = std::clamp(span.y(), start, static_cast<int>(text.size()));
    QFont bold = item.font;
    bold.setBold(true);
    const QString parts[] = {text.left(start), text.mid(start, end - start), text.mid(end)};
    const QFont* fonts[] = {&item.font, &bold, &item.font};

    painter->save();
    painter->setClipRect(area);
    painter->setPen(item.palette.color(
        item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    int x = area.left() + 2;
    for (int i = 0; i < 3; ++i) {
        painter->setFont(*fonts[i]);
        const QRect rest(x, area.top(), area.right() - x + 1, area.height());
        painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
        // Each piece is measured in the font it was drawn with, as bold text can be wider.
        x += QFontMetrics(*fonts[i]).horizontalAdvance(parts[i]);
        if (x > area.right()) break;
    }
    painter->restore();
}

} // namespace quillo
