/*
 * Shows the hits of a running search in a tree, with a status line and notes on what was left out.
 * Batches from appendHits() wait in a queue until a timer hands them to the model through
 * showWaitingHits(), at a pace set by what the last addition cost. showFinished() and
 * showStopped() empty the queue at once and write the final counts. Requests of the user, such as
 * stopping or opening a hit, leave as signals.
 */
#include "views/hit_list_window.h"

#include "kit/counts.h"
#include "kit/ui_texts.h"
#include "views/hit_list_model.h"
#include "views/match_delegate.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

namespace {

// The least time between two additions to the tree, and how many times the last addition took
// that the next waits at least: the tree stays responsive with 100,000 hits and more.
constexpr qint64 kLeastShowIntervalMs = 100;
// An addition of 50 ms makes the next wait 200 ms; one of 10 ms would give 40, so the least
// interval of 100 holds.
constexpr qint64 kShowIntervalPerCost = 4;

} // namespace

HitListWindow::HitListWindow(const ViewContext& context, const QString& pattern)
    : m_texts(context.texts), m_locale(kit::numberLocale(m_texts.language())),
      m_model(new HitListModel(m_texts, m_locale, this)), m_tree(new QTreeView(this)),
      m_status(new QLabel(this)), m_stop(new QPushButton(kit::uiText(m_texts, Text::Stop), this)),
      m_notListed(new QLabel(this)), m_gaveUp(new QLabel(this)),
      m_narrower(new QPushButton(kit::uiText(m_texts, Text::SearchNarrower), this)),
      m_showTimer(new QTimer(this)) {
    setObjectName("hitListWindow");
    const QString title = kit::uiText(m_texts, Text::FindAll) + QStringLiteral(": ") + pattern;
    setWindowTitle(title);
    setAccessibleName(title);

    m_tree->setObjectName("hits");
    m_tree->setModel(m_model);
    m_tree->setItemDelegateForColumn(1, new MatchDelegate(m_tree));
    // Rows of one height let the view lay out 100,000 hits without measuring each.
    m_tree->setUniformRowHeights(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A long place keeps its end, the item, in view; the user may widen its column.
    m_tree->setTextElideMode(Qt::ElideMiddle);
    m_tree->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_tree->header()->setStretchLastSection(true);
    m_tree->header()->resizeSection(0, m_tree->fontMetrics().horizontalAdvance(QString(40, u'x')));
    // The selection model belongs to the model set above, so this connection has to come after
    // setModel().
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { emit currentPlaceChanged(currentPlace()); });
    // A guide's row is open from the start. (Expanding is cheap while the view waits to lay
    // out its rows anew, as it does after an insertion; letting the row span the columns
    // would lay them out at once, for every guide.)
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                // Hits added under a guide come through here too; only new guides need to be
                // opened.
                if (parent.isValid()) return;
                for (int row = first; row <= last; ++row)
                    m_tree->expand(m_model->index(row, 0));
                // The first guide to arrive becomes current; later ones leave the user's place
                // alone.
                if (!m_tree->currentIndex().isValid())
                    m_tree->setCurrentIndex(m_model->index(first, 0));
            });
    connect(m_tree, &QTreeView::activated, this, [this](const QModelIndex& index) {
        // On a guide's row hit() gives null, and nothing is emitted.
        if (const Hit* hit = m_model->hit(index)) emit hitActivated(*hit);
    });

    m_status->setObjectName("status");
    m_stop->setObjectName("stop");
    connect(m_stop, &QPushButton::clicked, this, [this] { emit stopRequested(); });
    m_gaveUp->setObjectName("gaveUp");
    // Places and reasons are shown as they are: a "<" in them must not be taken for markup.
    m_gaveUp->setTextFormat(Qt::PlainText);
    m_gaveUp->setWordWrap(true);
    m_gaveUp->setContentsMargins(4, 2, 4, 2);
    m_gaveUp->hide();
    m_notListed->setObjectName("notListed");
    m_narrower->setObjectName("narrower");
    m_notListed->hide();
    m_narrower->hide();
    connect(m_narrower, &QPushButton::clicked, this, [this] { emit narrowRequested(); });
    auto* progress = new QHBoxLayout;
    progress->setContentsMargins(4, 2, 4, 2);
    progress->addWidget(m_status, 1);
    progress->addWidget(m_notListed);
    progress->addWidget(m_narrower);
    progress->addWidget(m_stop);

    auto* layout = new QVBoxLayout(this);
    m_layout = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_gaveUp);
    layout->addWidget(m_tree, 1);
    layout->addLayout(progress);
    setFocusProxy(m_tree);
    // It fires once for each wait and is started again by the next batch, so an idle window has no
    // timer running.
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, this, [this] { showWaitingHits(); });
    showProgress(0, 0);
}

// The hits count as received at once, so the progress text may be ahead of the tree. A timer
// already running is not restarted: batches in quick succession would otherwise put off the
// addition again and again.
void HitListWindow::appendHits(const std::vector<Hit>& hits) {
    m_waiting.insert(m_waiting.end(), hits.begin(), hits.end());
    m_received += hits.size();
    if (!m_showTimer->isActive()) m_showTimer->start(m_showInterval);
}

void HitListWindow::showWaitingHits() {
    // The final calls come here without waiting for the timer, which then has nothing left to do.
    m_showTimer->stop();
    if (m_waiting.empty()) return;
    QElapsedTimer cost;
    // The time covers the model's insertions and the slots they call directly, such as the
    // expanding of new guides.
    cost.start();
    m_model->appendHits(m_waiting);
    m_waiting.clear();
    m_showInterval =
        static_cast<int>(std::max(kLeastShowIntervalMs, kShowIntervalPerCost * cost.elapsed()));
}

QString HitListWindow::hitsText(std::size_t hits) const {
    return kit::countText(m_texts, m_locale, Text::HitCountOne, Text::HitCountMany, hits);
}

QString HitListWindow::guidesText(std::size_t guides) const {
    return kit::countText(m_texts, m_locale, Text::GuideCountOne, Text::GuideCountMany, guides);
}

void HitListWindow::showProgress(std::size_t done, std::size_t total) {
    // Kept for showStopped(), which is not told how many guides there were to search.
    m_total = total;
    m_status->setText(
        kit::uiText(m_texts, Text::SearchingGuides)
            .arg(kit::numberText(m_locale, done), guidesText(total), hitsText(m_received)));
}

void HitListWindow::showFinished(std::size_t hits, std::size_t guides) {
    m_running = false;
    // Hits still waiting go into the tree now, so that it is filled by the time the final counts
    // are shown.
    showWaitingHits();
    m_status->setText(
        kit::uiText(m_texts, Text::HitsInGuides).arg(hitsText(hits), guidesText(guides)));
    m_stop->hide();
}

void HitListWindow::showStopped(std::size_t hits, std::size_t guides) {
    m_running = false;
    showWaitingHits();
    // Reads the guides reached against the total last reported. The larger number is taken, so
    // that a stop after 3 guides with no progress reported gives 3 of 3, not 3 of 0.
    m_status->setText(kit::uiText(m_texts, Text::StoppedHitsInGuides)
                          .arg(hitsText(hits), kit::numberText(m_locale, guides),
                               guidesText(std::max(m_total, guides))));
    m_stop->hide();
}

// The note and the button to narrow the search show together; a count of 0 hides both again.
void HitListWindow::showNotListed(std::size_t count) {
    m_notListed->setText(
        kit::countText(m_texts, m_locale, Text::MoreHitsOne, Text::MoreHitsMany, count));
    m_notListed->setVisible(count > 0);
    m_narrower->setVisible(count > 0);
}

void HitListWindow::showGaveUp(const QString& place, const QString& why) {
    // The label's own text is the store: its lines are read back, the new one is added and all are
    // written again, so earlier notes stay.
    QStringList lines = gaveUpLines();
    lines << kit::uiText(m_texts, Text::SearchGaveUp).arg(place, why);
    m_gaveUp->setText(lines.join(u'\n'));
    m_gaveUp->show();
}

QStringList HitListWindow::gaveUpLines() const {
    // Splitting an empty text would give one empty line, not none, and the first note would then
    // start with a blank line.
    return m_gaveUp->text().isEmpty() ? QStringList() : m_gaveUp->text().split(u'\n');
}

QString HitListWindow::currentPlace() const {
    // Empty both on a guide's row and when no row is current, since hit() gives null for each.
    const Hit* hit = m_model->hit(m_tree->currentIndex());
    return hit ? QString::fromStdU16String(hit->where) : QString();
}

QString HitListWindow::statusText() const {
    return m_status->text();
}

// Keys the tree does not use come up to this window as its parent. Esc ends here as a request to
// close; the window does not close itself.
void HitListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HitListWindow::setHeader(QWidget* widget) {
    // Goes above the notes and the tree; a second header would stand above the first. The layout
    // makes this window the widget's parent, which then deletes it.
    m_layout->insertWidget(0, widget);
}

} // namespace quillo
