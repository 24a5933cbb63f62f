// The jobs in child processes: fork(2), a pipe as the starting gate, waitpid(2).
#include "concurrent_jobs.h"

#include <sys/wait.h>
#include <unistd.h>

namespace quillo::testing {

// Forks one child per job and holds them all at a pipe until the last one has been forked. Closing
// the parent's write end then lets them go together. running() polls with WNOHANG and succeeded()
// blocks, and both store what they learn in statuses, so a child already reaped is not waited for
// a second time.
struct ConcurrentJobs::Running {
    std::vector<pid_t> children;
    std::vector<int> statuses; // per child its exit status once it has ended, else -1
};

ConcurrentJobs::ConcurrentJobs(const std::vector<std::function<void()>>& jobs)
    : m_running(std::make_unique<Running>()) {
    int gate[2];
    if (::pipe(gate) != 0) return;
    for (const auto& job : jobs) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(gate[1]);
            // Nothing is ever written to the gate: read gives 0 at end of file, once no process
            // holds a write end open. A negative result, such as an interrupted call, is tried
            // again.
            char byte;
            while (::read(gate[0], &byte, 1) < 0) {
            }
            int status = 0;
            try {
                job();
            } catch (...) {
                status = 1; // a child that throws exits with 1
            }
            ::_exit(status);
        }
        m_running->children.push_back(pid);
        m_running->statuses.push_back(-1);
    }
    ::close(gate[0]);
    ::close(gate[1]); // every child's read returns now
}

ConcurrentJobs::~ConcurrentJobs() {
    succeeded();
}

bool ConcurrentJobs::running() {
    bool any = false;
    for (std::size_t i = 0; i < m_running->children.size(); ++i) {
        int status = 0;
        if (m_running->statuses[i] >= 0) continue;
        const pid_t ended = ::waitpid(m_running->children[i], &status, WNOHANG);
        // 0 means the child still runs. One ended by a signal has no exit status and is stored as
        // 255, a failure.
        if (ended == 0)
            any = true;
        else
            m_running->statuses[i] =
                ended == m_running->children[i] && WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    }
    return any;
}

bool ConcurrentJobs::succeeded() {
    // An empty list, or a pipe that could not be made, leaves no children and counts as failure.
    bool all = !m_running->children.empty();
    for (std::size_t i = 0; i < m_running->children.size(); ++i) {
        if (m_running->statuses[i] < 0) {
            int status = 0;
            const pid_t child = m_running->children[i];
            m_running->statuses[i] = ::waitpid(child, &status, 0) == child && WIFEXITED(status)
                                         ? WEXITSTATUS(status)
                                         : 255;
        }
        all = all && m_running->statuses[i] == 0;
    }
    return all;
}

} // namespace quillo::testing
