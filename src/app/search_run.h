// Whether a search of the whole guide runs, and the request to stop it.
#pragma once

namespace quillo {

/// One search of the whole guide at a time: a command that would change the guide under it only
/// asks it to stop.
class SearchRun final {
public:
    /// Starts a run, with no stop asked for; false when one runs already.
    bool begin() {
        if (m_running) return false;
        m_running = true;
        m_stopRequested = false;
        return true;
    }
    void end() { m_running = false; }
    bool isRunning() const { return m_running; }
    /// Asks the run to stop at its next look at the request.
    void requestStop() { m_stopRequested = true; }
    bool stopRequested() const { return m_stopRequested; }
    /// Forgets a request that found nothing to stop.
    void clearStop() { m_stopRequested = false; }

private:
    bool m_running = false;
    bool m_stopRequested = false;
};

} // namespace quillo
