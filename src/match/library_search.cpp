#include "match/library_search.h"

#include "guide/ng_file.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace quillo {

namespace {

// What one guide gave.
struct GuideOutcome {
    std::vector<Hit> hits;
    std::optional<OpenError> error;
    std::optional<GaveUp> gaveUp;
};

class Run final {
public:
    Run(const std::vector<std::string>& paths, const Matcher& matcher,
        const LibrarySearchOptions& options, std::stop_token stop, const HitBatchHandler& onBatch,
        const GuideDoneHandler& onGuideDone)
        : m_paths(paths), m_matcher(matcher), m_options(options), m_stop(std::move(stop)),
          m_onBatch(onBatch), m_onGuideDone(onGuideDone), m_outcomes(paths.size()) {}

    // Takes guides until none is left or the search is stopped.
    void work() {
        for (;;) {
            const std::size_t i = m_next.fetch_add(1);
            if (i >= m_paths.size()) return;
            if (m_stop.stop_requested()) {
                m_stoppedEarly = true;
                return;
            }
            searchOne(i);
        }
    }

    LibrarySearchResult result() {
        LibrarySearchResult result;
        result.stopped = m_stoppedEarly;
        std::size_t total = 0;
        for (const auto& o : m_outcomes)
            total += o.hits.size();
        result.hits.reserve(total);
        for (std::size_t i = 0; i < m_outcomes.size(); ++i) {
            auto& o = m_outcomes[i];
            std::move(o.hits.begin(), o.hits.end(), std::back_inserter(result.hits));
            if (o.error) result.failures.push_back({i, m_paths[i], *o.error});
            if (o.gaveUp) result.gaveUp.push_back(std::move(*o.gaveUp));
        }
        return result;
    }

private:
    void searchOne(std::size_t i) {
        GuideOutcome& outcome = m_outcomes[i];
        const CodePageTable* codePage =
            m_options.codePageOf ? m_options.codePageOf(i) : m_options.codePage;
        // One guide alone is mapped: its pages come from the system's cache without a copy.
        const NgFile ng = m_paths.size() == 1 ? NgFile::mapWhole(m_paths[i], codePage)
                                              : NgFile::readWhole(m_paths[i], codePage);
        if (ng.error()) {
            outcome.error = *ng.error();
            tellDone(i);
            return;
        }
        // The guide reads its file whole before its header, and its entries are decoded from
        // those bytes too: the file is read once, in one go. Mapping it instead saves the copy but
        // serialises the threads on the process's memory map (measured: one thread no faster,
        // all cores half as fast), so only a guide too large to be read, or the one guide of a
        // search, is mapped. A file that can be neither gives no bytes: every record is then
        // read by the guide.
        const Bytes file = ng.storedBytes();
        std::size_t sent = 0;
        const std::size_t batchSize = std::max<std::size_t>(1, m_options.batchSize);
        std::size_t characters = 0; // of the lines not yet sent
        const bool complete = searchIn(codePage).search(
            ng, file, m_stop,
            [&](Hit&& hit) {
                hit.guideIndex = i;
                characters += hit.text.size();
                outcome.hits.push_back(std::move(hit));
                if (outcome.hits.size() - sent >= batchSize ||
                    characters >= m_options.batchCharacters) {
                    sent = handOn(outcome.hits, sent);
                    characters = 0;
                }
            },
            [&](GaveUp&& gaveUp) {
                gaveUp.guideIndex = i;
                outcome.gaveUp = std::move(gaveUp);
            });
        if (!complete) {
            m_stoppedEarly = true;
            return;
        }
        if (sent < outcome.hits.size()) handOn(outcome.hits, sent);
        if (outcome.gaveUp) tellGaveUp(*outcome.gaveUp);
        tellDone(i);
    }

    // send(), then forgets the hits sent unless the result is to hold them; returns how many of
    // `hits` have gone.
    std::size_t handOn(std::vector<Hit>& hits, std::size_t from) {
        const std::size_t sent = send(hits, from);
        if (m_options.keepHits || !m_onBatch) return sent;
        hits.clear();
        return 0;
    }

    // The search prepared for guides read through `codePage`, made the first time one is.
    const StoredGuideSearch& searchIn(const CodePageTable* codePage) {
        const std::lock_guard lock(m_searchesMutex);
        for (const auto& [table, search] : m_searches)
            if (table == codePage) return *search;
        m_searches.emplace_back(
            codePage, std::make_unique<StoredGuideSearch>(m_matcher, m_options.scope, codePage));
        return *m_searches.back().second;
    }

    void tellGaveUp(const GaveUp& gaveUp) {
        if (!m_options.onGaveUp) return;
        const std::lock_guard lock(m_handlerMutex);
        if (!m_stop.stop_requested()) m_options.onGaveUp(GaveUp(gaveUp));
    }

    void tellDone(std::size_t i) {
        if (!m_onGuideDone) return;
        const std::lock_guard lock(m_handlerMutex);
        if (!m_stop.stop_requested()) m_onGuideDone(i);
    }

    // Hands the hits from `from` on to the handler; returns how many have gone.
    std::size_t send(const std::vector<Hit>& hits, std::size_t from) {
        if (!m_onBatch) return hits.size();
        std::vector<Hit> batch(hits.begin() + static_cast<std::ptrdiff_t>(from), hits.end());
        const std::lock_guard lock(m_handlerMutex);
        if (!m_stop.stop_requested()) m_onBatch(std::move(batch));
        return hits.size();
    }

    const std::vector<std::string>& m_paths;
    const Matcher& m_matcher;
    const LibrarySearchOptions& m_options;
    std::stop_token m_stop;
    const HitBatchHandler& m_onBatch;
    const GuideDoneHandler& m_onGuideDone;
    // One prepared search for each code page met, shared by the threads.
    std::mutex m_searchesMutex;
    std::vector<std::pair<const CodePageTable*, std::unique_ptr<const StoredGuideSearch>>>
        m_searches;
    std::vector<GuideOutcome> m_outcomes; // one per guide, each written by one thread only
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stoppedEarly{false};
    std::mutex m_handlerMutex;
};

} // namespace

LibrarySearchResult searchGuides(const std::vector<std::string>& paths, const Matcher& matcher,
                                 const LibrarySearchOptions& options, std::stop_token stop,
                                 const HitBatchHandler& onBatch,
                                 const GuideDoneHandler& onGuideDone) {
    Run run(paths, matcher, options, std::move(stop), onBatch, onGuideDone);
    unsigned threads = options.threads ? options.threads : std::thread::hardware_concurrency();
    threads = static_cast<unsigned>(
        std::clamp<std::size_t>(std::min<std::size_t>(threads, paths.size()), 1, 1024));
    if (threads == 1) {
        run.work();
    } else {
        std::vector<std::jthread> pool;
        pool.reserve(threads);
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&run] { run.work(); });
    } // the pool joins here
    return run.result();
}

} // namespace quillo
