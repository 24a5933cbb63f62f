/*
 * Shares the indices of one run between waiting threads and the caller, all drawing from one
 * counter under m_mutex. run() publishes the step and raises m_run; a worker wakes when that
 * number differs from the last it saw. The last worker to finish lets run() return.
 */
#include "match/work_pool.h"

#include <algorithm>

namespace quillo {

WorkPool::WorkPool(unsigned threads) {
    m_threads.reserve(threads);
    for (unsigned t = 0; t < threads; ++t)
        m_threads.emplace_back([this](std::stop_token stop) { work(stop); });
}

WorkPool::~WorkPool() {
    for (std::jthread& thread : m_threads)
        thread.request_stop();
    m_wake.notify_all();
    m_threads.clear(); // joins them
}

WorkPool& WorkPool::shared() {
    // A core count of 1, or 0 when it is unknown, gives no threads, so run() loops in the caller.
    static WorkPool pool(std::max(1U, std::thread::hardware_concurrency()) - 1);
    return pool;
}

void WorkPool::run(std::size_t count, const std::function<void(std::size_t)>& step) {
    if (count == 0) return;
    const std::lock_guard turn(m_turn);
    if (m_threads.empty() || count == 1) {
        for (std::size_t i = 0; i < count; ++i)
            step(i);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_step = &step;
        m_count = count;
        m_next = 0;
        // Counts every worker, even one that wakes too late to get a step, so run() cannot clear
        // m_step or start another run while one may still read it.
        m_working = m_threads.size();
        ++m_run;
    }
    m_wake.notify_all();
    takeSteps();
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_working == 0; });
    m_step = nullptr;
}

void WorkPool::takeSteps() {
    for (;;) {
        std::size_t i = 0;
        {
            const std::lock_guard lock(m_mutex);
            if (m_next >= m_count) return;
            i = m_next++;
        }
        (*m_step)(i);
    }
}

void WorkPool::work(std::stop_token stop) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [&] { return m_run != seen; })) return;
            seen = m_run;
        }
        takeSteps();
        const std::lock_guard lock(m_mutex);
        if (--m_working == 0) m_done.notify_one();
    }
}

} // namespace quillo
