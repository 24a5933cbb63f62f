// The guides of one quillo-grep run, handed to the searching threads as they are found, and
// their output printed in their order as soon as each and those before it are done.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace quillo {

/// A guide to search, or a path that gave a problem to report in its place.
struct GrepJob {
    std::string path;
    std::string problem; ///< the line for standard error when the path cannot be searched
    /// Found in a folder, not named: a file that is no guide is passed over in silence.
    bool inFolder = false;
};

/// The queue of guides and the printer of their output. The output of the first guide not yet
/// done goes out at once; a later guide's is held until the guides before it are done, up to
/// `heldBytes` a guide: its thread then waits for its turn, so that memory stays bounded
/// whatever the guides hold. `betweenGuides` goes out before the output of a guide that follows
/// another's (grep's "--" between groups of context).
class GrepJobs final {
public:
    GrepJobs(int outFd, int errFd, std::size_t heldBytes, std::string betweenGuides = {});
    GrepJobs(const GrepJobs&) = delete;
    GrepJobs& operator=(const GrepJobs&) = delete;

    /// Adds a guide (or a problem) after those added before.
    void add(GrepJob job);
    /// No more guides are added.
    void close();
    /// The next guide to search and its number; nothing once every guide has been handed out
    /// and no more are added, or the run has stopped. Waits for the next guide added.
    std::optional<std::pair<std::size_t, GrepJob>> next();

    /// Prints `bytes` of guide `job`'s output after what it printed before, and empties it.
    void print(std::size_t job, std::string& bytes);
    /// Guide `job` is done: what it holds goes out, then `errors` on standard error.
    void done(std::size_t job, const std::string& errors = {});
    /// Hands out no more guides and prints nothing of the guides after guide `last` (of none
    /// when not given); waiting threads go on. Guides up to `last` still print their messages
    /// on standard error in their turn, as a grep that ends at `last` has printed them.
    void stop(std::size_t last = 0);
    bool stopped() const;
    /// The errno value of the first write that failed, 0 when none did.
    int writeError() const;

private:
    struct Slot {
        GrepJob job;
        std::string held;
        std::string errors;
        bool done = false;
        bool printed = false; // some of its output has gone out
    };
    // Writes output of `slot`, after betweenGuides when it is the slot's first and another's
    // went out before.
    bool writeOutput(Slot& slot, const std::string& bytes);
    // Writes all of `bytes` to `fd`; false (and the run stopped) when a write fails.
    bool writeAll(int fd, const std::string& bytes);
    // Prints the guides that are done from the first one on, and moves the first one on.
    void advance();

    const int m_outFd;
    const int m_errFd;
    const std::size_t m_heldBytes;
    const std::string m_betweenGuides;
    bool m_printedAny = false;
    mutable std::mutex m_mutex;
    // A guide was added, or no more will be: one searching thread takes it.
    std::condition_variable m_added;
    // The first guide not yet done moved on, or the run stopped: held output may go out.
    std::condition_variable m_turn;
    std::size_t m_waitingForTurn = 0; // the threads that wait on m_turn
    std::deque<Slot> m_slots;         // by number; never shrinks, so references stay valid
    std::size_t m_nextToHand = 0;
    std::size_t m_first = 0; // the first guide not yet done: its output goes straight out
    bool m_closed = false;
    bool m_stopped = false;
    std::size_t m_printUpTo = SIZE_MAX; // the last guide whose messages are printed
    int m_writeError = 0;
};

} // namespace quillo
