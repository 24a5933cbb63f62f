// The jobs on threads, let go together by a latch.
#include "concurrent_jobs.h"

#include <atomic>
#include <latch>
#include <thread>

namespace quillo::testing {

struct ConcurrentJobs::Running {
    explicit Running(std::size_t count) : gate(static_cast<std::ptrdiff_t>(count)) {}
    std::latch gate;
    std::atomic<int> left{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
};

ConcurrentJobs::ConcurrentJobs(const std::vector<std::function<void()>>& jobs)
    : m_running(std::make_unique<Running>(jobs.size())) {
    Running& r = *m_running;
    r.left = static_cast<int>(jobs.size());
    for (const auto& job : jobs)
        r.threads.emplace_back([&r, job] {
            r.gate.arrive_and_wait();
            try {
                job();
            } catch (...) {
                r.failed = true;
            }
            --r.left;
        });
}

ConcurrentJobs::~ConcurrentJobs() {
    succeeded();
}

bool ConcurrentJobs::running() {
    return m_running->left > 0;
}

bool ConcurrentJobs::succeeded() {
    for (std::thread& t : m_running->threads)
        if (t.joinable()) t.join();
    return !m_running->threads.empty() && !m_running->failed;
}

} // namespace quillo::testing
