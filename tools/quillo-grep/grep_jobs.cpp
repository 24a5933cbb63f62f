#include "quillo-grep/grep_jobs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quillo {

GrepJobs::GrepJobs(int outFd, int errFd, std::size_t heldBytes, std::string betweenGuides)
    : m_outFd(outFd), m_errFd(errFd), m_heldBytes(heldBytes),
      m_betweenGuides(std::move(betweenGuides)) {}

void GrepJobs::add(GrepJob job) {
    {
        const std::lock_guard lock(m_mutex);
        m_slots.push_back({std::move(job), {}, {}, false, false});
    }
    // One guide for one thread: waking them all would have all but one go back to sleep.
    m_added.notify_one();
}

void GrepJobs::close() {
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_added.notify_all();
}

std::optional<std::pair<std::size_t, GrepJob>> GrepJobs::next() {
    std::unique_lock lock(m_mutex);
    m_added.wait(lock, [&] { return m_stopped || m_closed || m_nextToHand < m_slots.size(); });
    if (m_stopped || m_nextToHand >= m_slots.size()) return std::nullopt;
    const std::size_t job = m_nextToHand++;
    // The problem stays in the slot: it is printed in its turn.
    return std::pair{job, m_slots[job].job};
}

void GrepJobs::print(std::size_t job, std::string& bytes) {
    std::unique_lock lock(m_mutex);
    Slot& slot = m_slots[job];
    if (m_stopped) {
        bytes.clear();
        return;
    }
    if (job != m_first) {
        slot.held += bytes;
        bytes.clear();
        if (slot.held.size() < m_heldBytes) return;
        // Held long enough: wait for this guide's turn. The first guide not done was handed out
        // before this one and is never held, so the wait ends.
        ++m_waitingForTurn;
        m_turn.wait(lock, [&] { return m_stopped || job == m_first; });
        --m_waitingForTurn;
        if (m_stopped) return;
    }
    if (!slot.held.empty()) {
        if (!writeOutput(slot, slot.held)) return;
        slot.held.clear();
        slot.held.shrink_to_fit();
    }
    if (!bytes.empty()) writeOutput(slot, bytes);
    bytes.clear();
}

void GrepJobs::done(std::size_t job, const std::string& errors) {
    bool moved = false;
    {
        const std::lock_guard lock(m_mutex);
        Slot& slot = m_slots[job];
        slot.done = true;
        slot.errors = errors;
        if (job == m_first) {
            advance();
            // Only a thread whose output is held waits for its turn: none, mostly.
            moved = m_waitingForTurn > 0;
        }
    }
    if (moved) m_turn.notify_all();
}

void GrepJobs::advance() {
    while (m_first < m_slots.size() && m_slots[m_first].done) {
        Slot& slot = m_slots[m_first];
        if (m_first <= m_printUpTo) {
            if (!slot.job.problem.empty()) writeAll(m_errFd, slot.job.problem);
            if (!slot.held.empty() && !m_stopped) writeOutput(slot, slot.held);
            if (!slot.errors.empty()) writeAll(m_errFd, slot.errors);
        }
        slot = Slot{{}, {}, {}, true, true};
        ++m_first;
    }
}

void GrepJobs::stop(std::size_t last) {
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_printUpTo = std::min(m_printUpTo, last);
    }
    m_added.notify_all();
    m_turn.notify_all();
}

bool GrepJobs::stopped() const {
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

int GrepJobs::writeError() const {
    const std::lock_guard lock(m_mutex);
    return m_writeError;
}

bool GrepJobs::writeOutput(Slot& slot, const std::string& bytes) {
    if (!slot.printed && m_printedAny && !m_betweenGuides.empty() &&
        !writeAll(m_outFd, m_betweenGuides))
        return false;
    slot.printed = m_printedAny = true;
    return writeAll(m_outFd, bytes);
}

bool GrepJobs::writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A failed message on standard error cannot be told anywhere; the output's can.
            if (fd == m_outFd) {
                m_writeError = n < 0 ? errno : EIO;
                m_stopped = true;
                m_printUpTo = 0;
                m_added.notify_all();
                m_turn.notify_all();
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace quillo
