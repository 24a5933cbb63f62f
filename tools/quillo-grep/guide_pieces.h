// One guide searched in pieces of its walk on several threads, printed in the walk's order.
#pragma once

#include "quillo-grep/guide_grep.h"

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>

namespace quillo {

/// Prints the output of the pieces of one guide in their order. The first piece not yet done
/// prints straight through `flush`; a later one's output is held up to `heldBytes`, and then its
/// thread waits for its turn, so that memory stays bounded whatever the pieces print.
class PieceOutput final {
public:
    PieceOutput(std::size_t heldBytes, std::size_t ahead, const GuideGrep::Flush& flush,
                std::stop_token stop);

    /// Waits until piece `piece` may be started: fewer than `ahead` pieces lie before it that
    /// are not yet printed, so that what done pieces hold stays bounded. False when it is not to
    /// be searched (the run stopped, or a piece before it was the last).
    bool start(std::size_t piece);

    /// Prints `bytes` of piece `piece`'s output after what it printed before, and empties it.
    void print(std::size_t piece, std::string& bytes);
    /// Piece `piece` is done; with `last`, nothing of the pieces after it is printed.
    void done(std::size_t piece, bool last);

private:
    struct Held {
        std::string bytes;
        bool done = false;
    };
    // Moves the first piece on past those that are done, printing what they hold.
    void advance();

    const std::size_t m_heldBytes;
    const std::size_t m_ahead;
    const GuideGrep::Flush& m_flush;
    std::stop_token m_stop;
    std::mutex m_mutex;
    std::condition_variable_any m_turn;
    std::map<std::size_t, Held> m_held; // the pieces after the first that printed or are done
    std::size_t m_first = 0;            // the first piece not yet done
    std::size_t m_last = SIZE_MAX;      // the last piece whose output is printed
};

/// Searches the open guide `ng`, whose file holds `file`, as `grep.run()` does, with `search`,
/// in pieces of its walk on `threads` threads (each with a GuideGrep made like `grep`'s
/// arguments), printed in the walk's order; what run() gives. For the options
/// GuideGrep::searchesInPieces() allows.
GuideGrepResult grepInPieces(const GrepArguments& arguments, const Matcher& matcher,
                             const GrepColours& colours, const NgFile& ng, Bytes file,
                             const StoredGuideSearch& search, const std::string& name,
                             std::stop_token stop, const GuideGrep::Flush& flush, unsigned threads);

} // namespace quillo
