/*
 * Shows quick find results below a line edit and lets the keyboard pick one without leaving that
 * edit. Typing runs refresh(), which asks the query for matches, keeps them in m_results and
 * builds a list row for each; the delegate paints a row from the text, positions and guide title
 * stored in its item. Navigation keys go through eventFilter() to moveCurrent() and
 * chooseCurrent(). The list's row number serves as an index into m_results, so the two have to be
 * changed together. A choice or Esc leaves the field as a signal, which QuickFindDialog turns into
 * accept or reject.
 */
#include "search/quick_find_field.h"

#include "kit/ui_texts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Paints a result line: its text with the matched characters in bold, then its guide's title
// in the colour of secondary text.
class MarkedResultDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The line shown while the library is read sets neither role, so it gets an empty list and
        // an empty title and is drawn as one plain run over the full width.
        const QList<int> marked = index.data(QuickFindField::kPositionsRole).value<QList<int>>();
        const QString guide = index.data(QuickFindField::kGuideRole).toString();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        // The style draws only the row's background and selection; with the text left in, it would
        // appear twice, once under the runs drawn below.
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        const bool selected = opt.state & QStyle::State_Selected;
        const QColor ink =
            selected ? opt.palette.highlightedText().color() : opt.palette.text().color();
        QFont bold = opt.font;
        bold.setBold(true);
        const QFontMetrics plainMetrics(opt.font);

        // The guide's title in a column of its own at the right, a third of the row at most.
        const int gap = plainMetrics.horizontalAdvance(QStringLiteral("   "));
        // With an area 300 wide and a gap of 12 the title gets at most 88. In a very narrow row
        // the result can be zero or less, and the tests for titleWidth > 0 then leave the title
        // out.
        const int titleWidth = guide.isEmpty() ? 0
                                               : std::min(plainMetrics.horizontalAdvance(guide),
                                                          area.width() / 3 - gap);
        const int textRight = area.right() - (titleWidth > 0 ? titleWidth + gap : 0);
        const QString ellipsis(QChar(0x2026));
        const int ellipsisWidth = plainMetrics.horizontalAdvance(ellipsis);

        painter->save();
        painter->setClipRect(area);
        int x = area.left() + 2;
        bool cut = false;
        // Draws one run at x and moves x past it, measuring in the run's own font because bold is
        // wider. The first run that does not fit is clipped to leave room for the ellipsis and
        // sets `cut`, which ends the loop below.
        const auto draw = [&](const QString& run, const QFont& font) {
            const int width = QFontMetrics(font).horizontalAdvance(run);
            // A text longer than its column ends in an ellipsis: the results never scroll
            // sideways.
            const int room = textRight - x;
            if (width > room) {
                cut = true;
                painter->setClipRect(
                    QRect(x, area.top(), std::max(0, room - ellipsisWidth), area.height()));
            }
            painter->setFont(font);
            painter->setPen(ink);
            painter->drawText(QRect(x, area.top(), std::max(width, room), area.height()),
                              Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, run);
            x += width;
        };
        // Runs of marked and unmarked characters.
        qsizetype next = 0;
        // Positions must ascend without repeats, since `next` moves on only when its position is
        // reached. For "abcde" with positions 1 and 2 the runs are "a" plain, "bc" bold and "de"
        // plain.
        for (qsizetype i = 0; i < text.size() && !cut;) {
            const bool isMarked = next < marked.size() && marked[next] == i;
            qsizetype end = i + 1;
            if (isMarked) {
                ++next;
                while (end < text.size() && next < marked.size() && marked[next] == end) {
                    ++next;
                    ++end;
                }
            } else {
                while (end < text.size() && !(next < marked.size() && marked[next] == end))
                    ++end;
            }
            draw(text.mid(i, end - i), isMarked ? bold : opt.font);
            i = end;
        }
        // A cut run has narrowed the clip; without widening it again neither the ellipsis nor the
        // title would show.
        painter->setClipRect(area);
        if (cut) {
            painter->setFont(opt.font);
            painter->drawText(
                QRect(textRight - ellipsisWidth, area.top(), ellipsisWidth, area.height()),
                Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, ellipsis);
        }
        if (titleWidth > 0) {
            const QColor secondary = selected ? ink : opt.palette.color(QPalette::PlaceholderText);
            painter->setFont(opt.font);
            painter->setPen(secondary);
            painter->drawText(
                QRect(area.right() - titleWidth, area.top(), titleWidth, area.height()),
                Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine,
                plainMetrics.elidedText(guide, Qt::ElideMiddle, titleWidth));
        }
        painter->restore();
    }
};

QString toQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QuickFindField::QuickFindField(const Texts& texts, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_edit(new QLineEdit(this)), m_list(new QListWidget(this)) {
    // Lets a result travel as a signal argument through queued connections too, which look the
    // type up at run time.
    qRegisterMetaType<QuickFindResult>();
    setObjectName("QUICKFIND");
    const QString name = kit::uiText(texts, Text::QuickFind);
    setAccessibleName(name);
    m_edit->setObjectName("quickFindEdit");
    m_edit->setAccessibleName(name);
    m_edit->setPlaceholderText(name);
    m_edit->setClearButtonEnabled(true);
    m_edit->installEventFilter(this);
    m_list->setObjectName("quickFindResults");
    // The list does not take ownership of its delegate; having the list as parent is what gets it
    // deleted.
    m_list->setItemDelegate(new MarkedResultDelegate(m_list));
    m_list->setUniformItemSizes(true);
    // A click on a row leaves the focus in the edit, where the event filter catches the navigation
    // keys.
    m_list->setFocusPolicy(Qt::NoFocus);
    // Each result is drawn to the list's width, its text cut short when it has to be.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QString(48, u'M')) / 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    layout->addWidget(m_list);

    // textEdited is emitted for the user's changes only: a non-empty text set through edit() does
    // not start a search.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { refresh(); });
    // The clear button changes the text without an edit.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) refresh();
    });
    connect(m_list, &QListWidget::itemActivated, this, [this] { chooseCurrent(); });
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this] { emit currentDescribed(currentDescription()); });
    refresh();
}

QuickFindField::~QuickFindField() = default;

void QuickFindField::setIndex(std::shared_ptr<const QuickFindIndex> index) {
    m_query.setIndex(std::move(index));
    refresh();
}

// Rebuilds the rows and m_results together, so that row n shows m_results[n]. The reading line is
// the exception: it is a row without a result, which is why the other methods check the row
// against m_results.size().
void QuickFindField::refresh() {
    m_list->clear();
    m_results.clear();
    const std::shared_ptr<const QuickFindIndex>& index = m_query.index();
    if (!index) {
        auto* reading = new QListWidgetItem(kit::uiText(m_texts, Text::ReadingTheLibrary));
        reading->setFlags(Qt::NoItemFlags);
        m_list->addItem(reading);
        m_list->show();
        return;
    }
    const QString text = m_edit->text();
    // The view borrows the buffer of `text`, so that local has to stay alive and unchanged during
    // the call.
    m_results = m_query.find(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                 static_cast<std::size_t>(text.size())),
                             kMaxResults);
    const auto& guides = index->guides();
    for (const QuickFindResult& result : m_results) {
        auto* item = new QListWidgetItem(toQString(result.text));
        QList<int> positions;
        for (const std::size_t p : result.positions)
            positions.push_back(static_cast<int>(p));
        // Stored as exactly the type that paint() asks for; a type that does not convert to it
        // would come back as an empty list and nothing would be bold.
        item->setData(kPositionsRole, QVariant::fromValue(positions));
        if (result.guideIndex < guides.size())
            item->setData(kGuideRole, toQString(guides[result.guideIndex].title));
        item->setToolTip(toQString(result.where));
        m_list->addItem(item);
    }
    // m_results has to be filled by now: changing the row emits currentDescribed, whose text is
    // read from it.
    if (!m_results.empty()) m_list->setCurrentRow(0);
    fitShownRows();
    // Nothing typed or nothing found: the results take no room from the window around them.
    m_list->setVisible(!m_results.empty());
}

void QuickFindField::setShownRows(int rows) {
    m_shownRows = rows;
    fitShownRows();
}

// Runs again after each search, because the row height is measured from the first row. With 14
// rows of 20 pixels and a frame of 1 the height is 14 * 20 + 2 * 1 = 282. Zero rows or fewer
// leaves the height to the layout.
void QuickFindField::fitShownRows() {
    if (m_shownRows <= 0) return;
    // A row's height once there is one to measure; the font's until then.
    const int row =
        m_list->count() > 0 ? m_list->sizeHintForRow(0) : m_list->fontMetrics().height();
    m_list->setFixedHeight(m_shownRows * std::max(1, row) + 2 * m_list->frameWidth());
}

QString QuickFindField::currentDescription() const {
    const int row = m_list->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= m_results.size()) return {};
    const QuickFindResult& result = m_results[static_cast<std::size_t>(row)];
    return toQString(result.text) + QStringLiteral("  \u2014  ") + toQString(result.where);
}

// Stops at either end instead of wrapping: from row 45 of 50 results, 10 rows down gives 49. The
// test for no results must come first, as std::clamp needs an upper bound that is not below the
// lower one.
void QuickFindField::moveCurrent(int rows) {
    if (m_results.empty()) return;
    const int last = static_cast<int>(m_results.size()) - 1;
    m_list->setCurrentRow(std::clamp(m_list->currentRow() + rows, 0, last));
}

void QuickFindField::chooseCurrent() {
    const int row = m_list->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= m_results.size()) return;
    emit resultChosen(m_results[static_cast<std::size_t>(row)]);
}

// Returning true keeps a key from the edit and from a dialog around it, even when there was
// nothing to move to or choose. Other keys go on to the edit as typing.
bool QuickFindField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // An empty list has a row hint of -1, so the inner max also avoids dividing by it. A list
        // 282 high with rows of 20 pages by 14.
        const int page = std::max(1, m_list->height() / std::max(1, m_list->sizeHintForRow(0)));
        switch (key->key()) {
        case Qt::Key_Down:
            moveCurrent(1);
            return true;
        case Qt::Key_Up:
            moveCurrent(-1);
            return true;
        case Qt::Key_PageDown:
            moveCurrent(page);
            return true;
        case Qt::Key_PageUp:
            moveCurrent(-page);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            chooseCurrent();
            return true;
        case Qt::Key_Escape:
            // Clearing a non-empty edit runs refresh() through textChanged, so the old results are
            // gone before dismissed() is emitted.
            m_edit->clear();
            emit dismissed();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QuickFindDialog::QuickFindDialog(QWidget* parent, const Texts& texts)
    : QDialog(parent), m_field(new QuickFindField(texts, this)) {
    setObjectName("QUICKFINDDIALOG");
    setWindowTitle(kit::uiText(texts, Text::QuickFind));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Room to read, as a command palette has: most of the frame's width, a dozen results and
    // more.
    m_field->setShownRows(kShownRows);
    if (parent) resize(parent->width() * 3 / 5, sizeHint().height());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_field);
    // Takes up the spare height while the list is hidden, which keeps the edit at the top of the
    // dialog.
    layout->addStretch(1);
    connect(m_field, &QuickFindField::resultChosen, this, [this](const QuickFindResult& result) {
        // Copied before accept(), so that chosen() already holds the result for whoever reacts to
        // the dialog ending.
        m_chosen = result;
        accept();
    });
    connect(m_field, &QuickFindField::dismissed, this, &QDialog::reject);
    m_field->edit()->setFocus();
}

} // namespace quillo
