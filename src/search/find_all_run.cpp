#include "search/find_all_run.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace quillo {

FindAllRun::FindAllRun(std::vector<std::string> paths, Matcher matcher, SearchScope scope,
                       const CodePageTable* firstCodePage, unsigned threads, QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_matcher(std::move(matcher)), m_scope(scope),
      m_firstCodePage(firstCodePage), m_threads(threads), m_guidesSearch(&searchGuides),
      m_guideHasHits(m_paths.size()) {}

FindAllRun::~FindAllRun() {
    m_thread.request_stop();
    if (m_thread.joinable()) m_thread.join();
}

void FindAllRun::start() {
    if (m_started) return;
    m_started = true;
    m_thread = std::jthread([this](std::stop_token stop) { search(std::move(stop)); });
}

void FindAllRun::stop() {
    if (!isRunning()) return;
    m_thread.request_stop();
    end(true);
}

void FindAllRun::search(std::stop_token stop) {
    unsigned threads = m_threads ? m_threads : std::thread::hardware_concurrency();
    threads = static_cast<unsigned>(
        std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(1, m_paths.size())));
    {
        // Each thread takes the next guide not yet taken, so that a large guide holds up only
        // the thread that searches it.
        std::vector<std::jthread> pool;
        pool.reserve(threads);
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([this, stop] {
                for (;;) {
                    const std::size_t i = m_next.fetch_add(1);
                    if (i >= m_paths.size() || stop.stop_requested()) return;
                    searchGuide(i, stop);
                }
            });
    } // the pool joins here
    if (stop.stop_requested()) return;
    const std::lock_guard lock(m_mutex);
    m_complete = true;
    scheduleDelivery();
}

void FindAllRun::searchGuide(std::size_t index, std::stop_token stop) {
    // One guide a call, on this thread: each guide has its own code page, and the progress
    // counts guides searched.
    LibrarySearchOptions options;
    options.scope = m_scope;
    options.codePage = index == 0 ? m_firstCodePage : nullptr;
    options.threads = 1;
    m_guidesSearch({m_paths[index]}, m_matcher, options, stop, [&](std::vector<Hit>&& batch) {
        const std::lock_guard lock(m_mutex);
        for (Hit& hit : batch) {
            hit.guide = index;
            m_pending.push_back(std::move(hit));
        }
        scheduleDelivery();
    });
    const std::lock_guard lock(m_mutex);
    ++m_guidesDone;
    scheduleDelivery();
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
    std::size_t done = 0;
    bool complete = false;
    {
        const std::lock_guard lock(m_mutex);
        hits.swap(m_pending);
        done = m_guidesDone;
        complete = m_complete;
        m_deliveryPending = false;
    }
    if (m_ended) return;
    // A receiver may stop the run, or delete it, from a signal.
    const QPointer<FindAllRun> alive(this);
    if (!hits.empty()) {
        m_hitsDelivered += hits.size();
        for (const Hit& hit : hits)
            if (!m_guideHasHits[hit.guide]) {
                m_guideHasHits[hit.guide] = true;
                ++m_guidesWithHits;
            }
        emit hitsFound(hits);
        if (!alive || m_ended) return;
    }
    emit progressed(done, m_paths.size());
    if (!alive || m_ended) return;
    if (complete) end(false);
}

void FindAllRun::end(bool stopped) {
    m_ended = true;
    emit finished(m_hitsDelivered, m_guidesWithHits, stopped);
}

} // namespace quillo
