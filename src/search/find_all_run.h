// A Find All running off the user-interface thread, handing its hits to it in batches.
#pragma once

#include "guide/oem.h"
#include "match/guide_search.h"
#include "match/library_search.h"
#include "match/matcher.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillo {

/// Searches guides with searchGuides() on as many threads as the machine runs at once, each
/// guide opened by the thread that searches it, in its own code page. Hits, progress and the end
/// arrive as signals on the thread the run was made on (the user interface's), in the order the
/// guides' hits were found; none arrives after stop().
class FindAllRun final : public QObject {
    Q_OBJECT
public:
    /// A search with `matcher` of the guides at `paths` (their places in the list are the
    /// hits' `guide`), each read in its own code page: the one `knownCodePages` holds for it at
    /// the same place (the open guide's, or one stored for a guide), else the guess of its
    /// texts, made on the thread that searches it. `threads` 0: all the machine runs at once.
    FindAllRun(std::vector<std::string> paths, Matcher matcher, SearchScope scope,
               std::vector<std::optional<int>> knownCodePages, unsigned threads = 0,
               QObject* parent = nullptr);
    /// Stops the search and waits for its threads, which end within the entry they are in.
    ~FindAllRun() override;

    /// Starts the search; once only.
    void start();
    /// Ends the search at once: finished() follows here, with stopped true, and nothing else.
    void stop();
    /// The search of guides the run calls, searchGuides() unless a test puts its own in place
    /// (one that holds its workers until stopped, say); before start() only.
    using GuidesSearch = std::function<LibrarySearchResult(
        const std::vector<std::string>&, const Matcher&, const LibrarySearchOptions&,
        std::stop_token, const HitBatchHandler&, const GuideDoneHandler&)>;
    void setGuidesSearch(GuidesSearch search) { m_guidesSearch = std::move(search); }

    /// How much of what it finds a run keeps, of one guide and in all: enough for any search a
    /// user reads through, little enough that a guide whose records overlap (whose walk gives
    /// its long lines again and again) holds memory to some tens of megabytes.
    struct HitCaps {
        std::size_t hitsPerGuide = 20000;
        std::size_t hitsInAll = 100000;
        std::size_t bytesPerGuide = std::size_t{32} << 20; ///< of the hits' lines and places
        std::size_t bytesInAll = std::size_t{128} << 20;
    };
    /// Keeps hits within `caps`; those found beyond are counted, not kept (hitsNotListed()).
    /// Before start() only.
    void setHitCaps(const HitCaps& caps) { m_caps = caps; }

    /// True from start() until finished().
    bool isRunning() const { return m_started && !m_ended; }
    std::size_t guideCount() const { return m_paths.size(); }

signals:
    /// Hits found since the last batch, each guide's in walk order.
    void hitsFound(const std::vector<Hit>& hits);
    /// `done` of `total` guides have been searched.
    void progressed(std::size_t done, std::size_t total);
    /// The search of a guide gave up on a line (a matching limit met) and ended there; the
    /// other guides' go on. After that guide's hits, before finished().
    void gaveUp(const GaveUp& where);
    /// `count` hits found so far were not kept, the caps being reached; before finished().
    void hitsNotListed(std::size_t count);
    /// The search ended: `hits` hits were handed on, in `guides` guides; `stopped` when stop()
    /// ended it before every guide was searched.
    void finished(std::size_t hits, std::size_t guides, bool stopped);

private:
    void search(std::stop_token stop);
    /// Keeps the hits the caps let in; under m_mutex.
    void keepHits(std::vector<Hit>& batch);
    /// Asks for a delivery on the run's thread unless one is pending already.
    void scheduleDelivery();
    void deliver();
    void end(bool stopped);

    const std::vector<std::string> m_paths;
    const Matcher m_matcher;
    const SearchScope m_scope;
    const std::vector<std::optional<int>> m_knownCodePages;
    const unsigned m_threads;
    GuidesSearch m_guidesSearch;

    // Shared with the searching threads, under m_mutex.
    std::mutex m_mutex;
    std::vector<Hit> m_pending;
    std::vector<GaveUp> m_pendingGaveUp;
    HitCaps m_caps;
    struct Kept {
        std::size_t hits = 0;
        std::size_t bytes = 0;
    };
    std::vector<Kept> m_keptOfGuide; // per guide
    Kept m_kept;
    std::size_t m_notKept = 0;
    std::size_t m_guidesDone = 0;
    bool m_complete = false;
    bool m_deliveryPending = false;

    // The run's thread only.
    bool m_started = false;
    bool m_ended = false;
    std::size_t m_hitsDelivered = 0;
    std::size_t m_notListedTold = 0;
    std::vector<bool> m_guideHasHits;
    std::size_t m_guidesWithHits = 0;

    std::jthread m_thread; // last: stopped and joined first
};

} // namespace quillo
