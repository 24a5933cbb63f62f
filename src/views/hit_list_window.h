// The window of a Find All: its hits grouped by guide as they are found, its progress and end.
#pragma once

#include "match/guide_search.h"
#include "views/view_context.h"

#include <QLocale>
#include <QWidget>

#include <cstddef>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class QTreeView;
class QVBoxLayout;

namespace quillo {

class HitListModel;

/// Shows the hits handed to it; opening a hit and stopping the search are for whoever made it,
/// told through the signals.
class HitListWindow final : public QWidget {
    Q_OBJECT
public:
    /// Titled "Find All: `pattern`", running until showFinished().
    HitListWindow(const ViewContext& context, const QString& pattern);

    /// Adds hits, under their guides: the first at once, later ones gathered and shown a few
    /// times a second, since every addition lays out the whole tree again.
    void appendHits(const std::vector<Hit>& hits);
    /// Shows that `done` of `total` guides have been searched.
    void showProgress(std::size_t done, std::size_t total);
    /// Shows the end of the search: "N hits in M guides", and no Stop button.
    void showFinished(std::size_t hits, std::size_t guides);
    /// Shows that the search was stopped: "Stopped: N hits in M of T guides", T the guides of
    /// the search as the progress told them, and no Stop button.
    void showStopped(std::size_t hits, std::size_t guides);
    /// Shows that `count` hits found were not kept, with a way to search again narrower.
    void showNotListed(std::size_t count);
    /// Shows, above the hits, that the search gave up in the entry at `place` ("guide » menu »
    /// item") for the reason `why` (the matcher's), each such place on a line of its own.
    void showGaveUp(const QString& place, const QString& why);
    /// The lines of showGaveUp(), in their order.
    QStringList gaveUpLines() const;
    /// The whole place of the current hit ("guide » menu » item"), or "" on a guide's row.
    QString currentPlace() const;
    /// Whether the search still runs, as the window was told.
    bool isRunning() const { return m_running; }

    const HitListModel& model() const { return *m_model; }
    QTreeView* tree() const { return m_tree; }
    /// The progress line, or the count at the end.
    QString statusText() const;
    /// Puts `widget` above the hits, taking it over (a field of the one who made the window).
    void setHeader(QWidget* widget);

signals:
    /// A hit was chosen (Enter, a double click).
    void hitActivated(const Hit& hit);
    /// Stop was pressed.
    void stopRequested();
    /// The window is to be closed (Esc).
    void closeRequested();
    /// Another hit became the current one: currentPlace() changed.
    void currentPlaceChanged(const QString& place);
    /// The search is to be asked for again, to be made narrower.
    void narrowRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showWaitingHits();
    QString hitsText(std::size_t hits) const;
    QString guidesText(std::size_t guides) const;

    const Texts& m_texts;
    const QLocale m_locale;
    HitListModel* m_model;
    QTreeView* m_tree;
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_status;
    QPushButton* m_stop;
    QLabel* m_notListed;
    QLabel* m_gaveUp;
    QPushButton* m_narrower;
    bool m_running = true;
    std::size_t m_total = 0;    // the guides of the search, as the progress told them
    std::vector<Hit> m_waiting; // received, not yet in the model
    std::size_t m_received = 0;
    QTimer* m_showTimer;
    int m_showInterval = 0; // ms; none before the first hits are shown
};

} // namespace quillo
