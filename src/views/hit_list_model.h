// The hits of a Find All as a tree: a row per guide, and under it a row per hit.
#pragma once

#include "base/texts.h"
#include "match/guide_search.h"

#include <QAbstractItemModel>
#include <QLocale>

#include <cstddef>
#include <vector>

namespace quillo {

/// A guide's row shows its title, then its file's name and its count of hits; a hit's row
/// where it belongs in the guide ("menu » item": the guide's title heads the group), its whole
/// place in the tool tip, then its line, whose match kMatchRole gives. Guides are in the order
/// of their places in the list searched.
class HitListModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    /// On a hit's line: the match as a QPoint, x its start and y its end, in characters.
    static constexpr int kMatchRole = Qt::UserRole + 1;

    /// Headed in the language of `texts`, which must outlive it; counts written for `locale`.
    explicit HitListModel(const Texts& texts, const QLocale& locale = QLocale(),
                          QObject* parent = nullptr);
    HitListModel(const Texts&& texts, const QLocale& locale = QLocale(),
                 QObject* parent = nullptr) = delete;

    /// Adds hits under their guides, each guide's after those it has already.
    void appendHits(const std::vector<Hit>& hits);
    /// The hit on row `index`, or null on a guide's row.
    const Hit* hit(const QModelIndex& index) const;
    std::size_t hitCount() const { return m_hitCount; }
    std::size_t guideCount() const { return m_groups.size(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Group {
        std::size_t guide = 0;
        QString title;
        QString file;
        std::vector<Hit> hits;
    };
    /// The row of the group of guide `guide`, made when there is none.
    int groupRow(const Hit& first);

    const Texts& m_texts;
    const QLocale m_locale;
    std::vector<Group> m_groups; // by guide
    std::size_t m_hitCount = 0;
};

} // namespace quillo
