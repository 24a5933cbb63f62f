// Draws a line of text with its match in bold.
#pragma once

#include <QStyledItemDelegate>

namespace quillo {

/// Draws an item's text as the style does, with the part HitListModel::kMatchRole gives in
/// bold; an item without it is drawn as the style draws it.
class MatchDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace quillo
