/*
 * Holds the hits of a search as a two-level tree, in groups sorted by guide index. appendHits()
 * cuts a batch into runs of one guide, lets groupRow() find or make the group, and announces each
 * insertion to the views. index() puts the guide's row into a hit's internal id, and parent(),
 * hit() and data() read it back from there.
 */
#include "views/hit_list_model.h"

#include "kit/counts.h"
#include "kit/ui_texts.h"

#include <QFileInfo>
#include <QPoint>

#include <algorithm>

namespace quillo {

namespace {

// A guide's row has the internal id 0; a hit's row, its guide's row plus one.
constexpr quintptr kGuideRow = 0;

// What stands between the parts of a place.
constexpr char16_t kPlaceSeparator[] = u" \u00bb ";

// A hit's place without the guide's title that begins it, which heads the hit's group.
QString placeInGuide(const std::u16string& where, const QString& title) {
    // With the title "Guide", the place "Guide » Menu » Item" loses 5 + 3 characters and becomes
    // "Menu » Item". A place that does not begin so, or has nothing after the separator, is
    // returned whole.
    const std::u16string_view place(where);
    const std::u16string_view head(reinterpret_cast<const char16_t*>(title.utf16()),
                                   static_cast<std::size_t>(title.size()));
    const std::u16string_view separator(kPlaceSeparator);
    if (place.size() > head.size() + separator.size() && place.starts_with(head) &&
        place.substr(head.size()).starts_with(separator))
        return QString::fromStdU16String(
            std::u16string(place.substr(head.size() + separator.size())));
    return QString::fromStdU16String(where);
}

} // namespace

HitListModel::HitListModel(const Texts& texts, const QLocale& locale, QObject* parent)
    : QAbstractItemModel(parent), m_texts(texts), m_locale(locale) {}

void HitListModel::appendHits(const std::vector<Hit>& hits) {
    // A batch holds runs of hits of one guide: each run is added at once.
    for (std::size_t from = 0; from < hits.size();) {
        // `to` ends one past the run: hits of guides 2, 2, 5 make one insertion of two rows and
        // one of a single row.
        std::size_t to = from + 1;
        while (to < hits.size() && hits[to].guideIndex == hits[from].guideIndex)
            ++to;
        // groupRow() may insert into m_groups and move its elements, so the reference to the group
        // is taken only afterwards.
        const int row = groupRow(hits[from]);
        Group& group = m_groups[static_cast<std::size_t>(row)];
        const int first = static_cast<int>(group.hits.size());
        // The last row is inclusive: a run of 2 after 3 hits announces rows 3 to 4.
        beginInsertRows(index(row, 0), first, first + static_cast<int>(to - from) - 1);
        group.hits.insert(group.hits.end(), hits.begin() + static_cast<std::ptrdiff_t>(from),
                          hits.begin() + static_cast<std::ptrdiff_t>(to));
        // Counted before endInsertRows(), so that whoever hears of the new rows already reads the
        // new total.
        m_hitCount += to - from;
        endInsertRows();
        // The guide's row shows its count of hits in column 1, which the insertion of child rows
        // alone would not redraw.
        emit dataChanged(index(row, 1), index(row, 1), {Qt::DisplayRole});
        from = to;
    }
}

int HitListModel::groupRow(const Hit& first) {
    // The first group not before this guide is either its own or the one to insert in front of:
    // with groups for guides 1 and 4, guide 3 goes to row 1.
    const auto at =
        std::lower_bound(m_groups.begin(), m_groups.end(), first.guideIndex,
                         [](const Group& group, std::size_t guide) { return group.guide < guide; });
    const int row = static_cast<int>(at - m_groups.begin());
    if (at != m_groups.end() && at->guide == first.guideIndex) return row;
    // The guide's title begins every place in it.
    const QString where = QString::fromStdU16String(first.where);
    // A place without a separator becomes the title as a whole.
    const qsizetype cut = where.indexOf(QString::fromUtf16(kPlaceSeparator));
    Group group;
    group.guide = first.guideIndex;
    group.title = cut < 0 ? where : where.left(cut);
    group.file = QString::fromStdString(first.file);
    // The group is announced while still empty; its hits follow as an insertion of their own under
    // it.
    beginInsertRows({}, row, row);
    m_groups.insert(at, std::move(group));
    endInsertRows();
    return row;
}

// The pointer leads into the group's vector, so it must not be kept across the next appendHits().
const Hit* HitListModel::hit(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == kGuideRow) return nullptr;
    const auto group = static_cast<std::size_t>(index.internalId() - 1);
    const auto row = static_cast<std::size_t>(index.row());
    if (group >= m_groups.size() || row >= m_groups[group].hits.size()) return nullptr;
    return &m_groups[group].hits[row];
}

QModelIndex HitListModel::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex() checks against rowCount() and columnCount(), so a row or column out of range
    // gives an invalid index.
    if (!hasIndex(row, column, parent)) return {};
    if (!parent.isValid()) return createIndex(row, column, kGuideRow);
    // A hit under the guide in row 2 gets the id 3, from which parent() gets back row 2; the plus
    // one keeps the first guide's hits apart from kGuideRow.
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex HitListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kGuideRow) return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kGuideRow);
}

int HitListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(m_groups.size());
    // Hits have no children, and a guide's hang on its column 0 alone, the column parent() answers
    // with.
    if (parent.internalId() != kGuideRow || parent.column() != 0) return 0;
    return static_cast<int>(m_groups[static_cast<std::size_t>(parent.row())].hits.size());
}

int HitListModel::columnCount(const QModelIndex&) const {
    return 2;
}

QVariant HitListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.internalId() == kGuideRow) {
        const Group& group = m_groups[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole)
            return index.column() == 0 ? group.title
                                       : QStringLiteral("%1 (%2)")
                                             .arg(QFileInfo(group.file).fileName())
                                             .arg(kit::numberText(m_locale, group.hits.size()));
        if (role == Qt::ToolTipRole) return group.file;
        return {};
    }
    const Hit* shown = hit(index);
    if (!shown) return {};
    if (role == Qt::DisplayRole && index.column() == 0)
        return placeInGuide(shown->where,
                            m_groups[static_cast<std::size_t>(index.internalId() - 1)].title);
    // The line is also its own tool tip, for when the column is too narrow to show it whole.
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && index.column() == 1))
        return QString::fromStdU16String(shown->text);
    if (role == Qt::ToolTipRole) return QString::fromStdU16String(shown->where);
    if (role == kMatchRole && index.column() == 1)
        return QPoint(static_cast<int>(shown->match.start), static_cast<int>(shown->match.end));
    return {};
}

QVariant HitListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return kit::uiText(m_texts, Text::BookmarkWhere);
    if (section == 1) return kit::uiText(m_texts, Text::HitLine);
    return {};
}

} // namespace quillo
