// Jobs started at the same moment, each writing the settings file through files of its own.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace quillo::testing {

/// Runs each job in a child process of its own (fork), all let go at the same moment. Windows
/// cannot fork: there each job runs on a thread of its own, which opens and locks the files
/// through handles of its own, and LockFileEx keeps handles apart as it does processes.
class ConcurrentJobs final {
public:
    explicit ConcurrentJobs(const std::vector<std::function<void()>>& jobs);
    ~ConcurrentJobs(); // waits for the jobs still running
    ConcurrentJobs(const ConcurrentJobs&) = delete;
    ConcurrentJobs& operator=(const ConcurrentJobs&) = delete;

    /// True while any job is still running.
    bool running();
    /// Waits for every job; true when each ended without throwing.
    bool succeeded();

private:
    struct Running;
    std::unique_ptr<Running> m_running;
};

} // namespace quillo::testing
