/*
 * Runs the guide search on a background thread and hands what it finds to the run's own thread as
 * signals. The search's callbacks put hits, lines given up on and progress into shared state under
 * m_mutex, then ask for a delivery. deliver() takes all that out in one go and emits it with the
 * mutex released. The run ends through end(), either from the delivery that finds the search
 * complete or directly from stop().
 */
#include "search/find_all_run.h"

#include "guide/code_page_guess.h"

#include <QMetaObject>
#include <QPointer>

namespace quillo {

FindAllRun::FindAllRun(std::vector<std::string> paths, Matcher matcher, SearchScope scope,
                       std::vector<std::optional<int>> knownCodePages, unsigned threads,
                       QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_matcher(std::move(matcher)), m_scope(scope),
      m_knownCodePages(std::move(knownCodePages)), m_threads(threads),
      m_guidesSearch(&searchGuides), m_keptOfGuide(m_paths.size()), m_guideHasHits(m_paths.size()) {
}

// The callbacks use this object's members, so the search must be over before any of them is
// destroyed; this wait blocks the caller.
FindAllRun::~FindAllRun() {
    m_thread.request_stop();
    if (m_thread.joinable()) m_thread.join();
}

void FindAllRun::start() {
    if (m_started) return;
    m_started = true;
    m_thread = std::jthread([this](std::stop_token stop) { search(std::move(stop)); });
}

// Does not wait for the search thread. Hits not yet delivered are dropped, and finished() counts
// only those handed on.
void FindAllRun::stop() {
    if (!isRunning()) return;
    m_thread.request_stop();
    end(true);
}

void FindAllRun::search(std::stop_token stop) {
    LibrarySearchOptions options;
    options.scope = m_scope;
    options.threads = m_threads;
    options.keepHits = false;
    options.codePageOf = [this](std::size_t i) {
        const std::optional<int> known =
            i < m_knownCodePages.size() ? m_knownCodePages[i] : std::nullopt;
        return codePageTable(knownOrGuessedCodePage(m_paths[i], known));
    };
    options.onGaveUp = [this](GaveUp&& gaveUp) {
        const std::lock_guard lock(m_mutex);
        m_pendingGaveUp.push_back(std::move(gaveUp));
        scheduleDelivery();
    };
    m_guidesSearch(
        m_paths, m_matcher, options, stop,
        [this](std::vector<Hit>&& batch) {
            const std::lock_guard lock(m_mutex);
            keepHits(batch);
            scheduleDelivery();
        },
        [this](std::size_t) {
            const std::lock_guard lock(m_mutex);
            ++m_guidesDone;
            scheduleDelivery();
        });
    // After a stop request nothing is left to announce: stop() emits finished() itself, and the
    // destructor wants no signal.
    if (stop.stop_requested()) return;
    const std::lock_guard lock(m_mutex);
    m_complete = true;
    scheduleDelivery();
}

namespace {

// What a hit holds in memory, near enough.
std::size_t bytesOf(const Hit& hit) {
    return sizeof(Hit) + hit.file.size() + 2 * (hit.where.size() + hit.text.size());
}

} // namespace

// A full cap does not close the list: with 33,554,000 of a guide's 33,554,432 bytes used, a hit of
// 500 bytes is only counted, but a later one of 400 is still kept.
void FindAllRun::keepHits(std::vector<Hit>& batch) {
    for (Hit& hit : batch) {
        if (hit.guideIndex >= m_keptOfGuide.size()) continue;
        Kept& ofGuide = m_keptOfGuide[hit.guideIndex];
        // Measured before the hit is moved from, which may empty its strings.
        const std::size_t bytes = bytesOf(hit);
        if (ofGuide.hits >= m_caps.hitsPerGuide || m_kept.hits >= m_caps.hitsInAll ||
            ofGuide.bytes + bytes > m_caps.bytesPerGuide ||
            m_kept.bytes + bytes > m_caps.bytesInAll) {
            ++m_notKept;
            continue;
        }
        m_pending.push_back(std::move(hit));
        for (Kept* kept : {&ofGuide, &m_kept}) {
            ++kept->hits;
            kept->bytes += bytes;
        }
    }
}

void FindAllRun::scheduleDelivery() {
    // Called under m_mutex: at most one delivery waits at a time, and takes all there is.
    if (m_deliveryPending) return;
    m_deliveryPending = true;
    QMetaObject::invokeMethod(
        this, [this] { deliver(); }, Qt::QueuedConnection);
}

void FindAllRun::deliver() {
    std::vector<Hit> hits;
    std::vector<GaveUp> gaveUps;
    std::size_t done = 0;
    std::size_t notKept = 0;
    bool complete = false;
    {
        const std::lock_guard lock(m_mutex);
        hits.swap(m_pending);
        gaveUps.swap(m_pendingGaveUp);
        notKept = m_notKept;
        done = m_guidesDone;
        complete = m_complete;
        // Cleared under the same lock as the swaps, so anything added afterwards asks for a new
        // delivery.
        m_deliveryPending = false;
    }
    if (m_ended) return;
    // A receiver may stop the run, or delete it, from a signal.
    const QPointer<FindAllRun> alive(this);
    if (!hits.empty()) {
        // Counted before the signal, so a receiver that calls stop() gets totals that include this
        // batch.
        m_hitsDelivered += hits.size();
        for (const Hit& hit : hits)
            if (!m_guideHasHits[hit.guideIndex]) {
                m_guideHasHits[hit.guideIndex] = true;
                ++m_guidesWithHits;
            }
        emit hitsFound(hits);
        if (!alive || m_ended) return;
    }
    for (const GaveUp& where : gaveUps) {
        emit gaveUp(where);
        if (!alive || m_ended) return;
    }
    // The count is a running total, told only when it has changed.
    if (notKept != m_notListedTold) {
        m_notListedTold = notKept;
        emit hitsNotListed(notKept);
        if (!alive || m_ended) return;
    }
    emit progressed(done, m_paths.size());
    if (!alive || m_ended) return;
    if (complete) end(false);
}

void FindAllRun::end(bool stopped) {
    // Set before the signal, so a receiver sees the run as ended and a stop() from there does
    // nothing.
    m_ended = true;
    emit finished(m_hitsDelivered, m_guidesWithHits, stopped);
}

} // namespace quillo
