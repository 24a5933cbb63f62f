// The jobs on threads, let go together by a manual-reset event that is set once every thread
// has been started.
#include "concurrent_jobs.h"

#include <atomic>
#include <thread>
#include <windows.h>

namespace quillo::testing {

// Not a std::latch: MinGW's libstdc++ 12 waits for one through a condition variable without
// looking at the count again under its mutex, so a thread that arrives first can miss the last
// one's wake-up and wait for ever. An event stays set, so a thread that comes to it late still
// passes.
struct ConcurrentJobs::Running {
    Running() : gate(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Running() {
        if (gate) ::CloseHandle(gate);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    HANDLE gate;
    std::atomic<int> left{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
};

ConcurrentJobs::ConcurrentJobs(const std::vector<std::function<void()>>& jobs)
    : m_running(std::make_unique<Running>()) {
    Running& r = *m_running;
    if (!r.gate) return;
    r.left = static_cast<int>(jobs.size());
    for (const auto& job : jobs)
        r.threads.emplace_back([&r, job] {
            ::WaitForSingleObject(r.gate, INFINITE);
            try {
                job();
            } catch (...) {
                r.failed = true;
            }
            --r.left;
        });
    ::SetEvent(r.gate);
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
