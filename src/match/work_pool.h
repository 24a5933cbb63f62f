// Threads that live for the run, to share out the steps of one search among all cores without
// starting a thread per search.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillo {

/// A fixed set of threads that take the steps of one run() at a time; the thread that calls
/// run() takes steps too. Runs from several threads take their turns.
class WorkPool final {
public:
    /// A pool of `threads` threads besides the caller's (none: run() does every step itself).
    explicit WorkPool(unsigned threads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    /// The pool the process shares: a thread for each core but the caller's, started when first
    /// asked for.
    static WorkPool& shared();

    /// How many threads take steps in a run, the caller's among them.
    std::size_t width() const { return m_threads.size() + 1; }

    /// Calls `step(i)` for each i below `count`, on whichever thread is free, and returns when
    /// every call has returned. `step` must not call run() of the same pool.
    void run(std::size_t count, const std::function<void(std::size_t)>& step);

private:
    void work(std::stop_token stop);
    // Takes steps of the current run until none is left.
    void takeSteps();

    std::mutex m_turn; // one run at a time
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_done;
    const std::function<void(std::size_t)>* m_step = nullptr;
    std::size_t m_count = 0;
    std::size_t m_next = 0;    // the next step to take
    std::size_t m_working = 0; // the pool's threads still in the current run
    std::uint64_t m_run = 0;   // how many runs have started
    std::vector<std::jthread> m_threads;
};

} // namespace quillo
