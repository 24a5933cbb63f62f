#include "quillo-grep/guide_pieces.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace quillo {

namespace {

// A piece's output is held up to this much while the pieces before it are searched.
constexpr std::size_t kHeldBytes = 1 << 19;
// Pieces of at least this many records, and about this many pieces a thread, so that threads
// that finish early take more while a piece costs little to hand out.
constexpr std::size_t kLeastRecords = 64;
constexpr std::size_t kPiecesPerThread = 32;

} // namespace

PieceOutput::PieceOutput(std::size_t heldBytes, std::size_t ahead, const GuideGrep::Flush& flush,
                         std::stop_token stop)
    : m_heldBytes(heldBytes), m_ahead(ahead), m_flush(flush), m_stop(std::move(stop)) {}

bool PieceOutput::start(std::size_t piece) {
    std::unique_lock lock(m_mutex);
    m_turn.wait(lock, m_stop, [&] { return piece < m_first + m_ahead || piece > m_last; });
    return piece < m_first + m_ahead && piece <= m_last && !m_stop.stop_requested();
}

void PieceOutput::print(std::size_t piece, std::string& bytes) {
    std::unique_lock lock(m_mutex);
    // Nothing after the last piece goes out, even once it is the first not done.
    if (piece > m_last) {
        bytes.clear();
        return;
    }
    if (piece != m_first) {
        Held& held = m_held[piece];
        if (held.bytes.size() + bytes.size() <= m_heldBytes) {
            held.bytes += bytes;
            bytes.clear();
            return;
        }
        // Held output has reached its bound: the piece waits until it is the first.
        m_turn.wait(lock, m_stop, [&] { return m_first == piece || piece > m_last; });
        if (piece != m_first || piece > m_last) {
            bytes.clear();
            return;
        }
    }
    m_flush(bytes);
    bytes.clear();
}

void PieceOutput::done(std::size_t piece, bool last) {
    const std::lock_guard lock(m_mutex);
    if (last) m_last = std::min(m_last, piece);
    m_held[piece].done = true;
    advance();
    m_turn.notify_all();
}

void PieceOutput::advance() {
    for (auto it = m_held.find(m_first); it != m_held.end() && it->second.done;
         it = m_held.find(m_first)) {
        m_held.erase(it);
        ++m_first;
        if (m_first > m_last) {
            m_held.clear();
            return;
        }
        // The next piece is first now: what it holds goes out.
        const auto next = m_held.find(m_first);
        if (next != m_held.end() && !next->second.bytes.empty()) {
            m_flush(next->second.bytes);
            next->second.bytes.clear();
        }
    }
}

GuideGrepResult grepInPieces(const GrepArguments& arguments, const Matcher& matcher,
                             const GrepColours& colours, const NgFile& ng, Bytes file,
                             const StoredGuideSearch& search, const std::string& name,
                             std::stop_token stop, const GuideGrep::Flush& flush,
                             unsigned threads) {
    const StoredGuideSearch::Walk walk =
        search.walkOrder(ng, file, arguments.invert, stop, std::max(threads, 1U));
    // A guide scanned in a window is searched by no more threads than its window allows.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, walk.sideBySide));
    const std::size_t records = walk.offsets.size();
    const std::size_t size =
        std::max(kLeastRecords, records / (std::max(threads, 1U) * kPiecesPerThread) + 1);
    const std::size_t pieces = (records + size - 1) / size;
    std::vector<GuideGrepResult> results(pieces);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> gaveUp{SIZE_MAX}; // the first piece that met a matching limit
    PieceOutput output(kHeldBytes, threads + 2, flush, stop);
    const auto work = [&] {
        GuideGrep grep(arguments, matcher, colours);
        for (std::size_t piece = next++; piece < pieces && output.start(piece); piece = next++) {
            const GuideGrep::Flush print = [&](std::string& bytes) { output.print(piece, bytes); };
            results[piece] = grep.runPiece(ng, file, search, walk, piece * size, (piece + 1) * size,
                                           name, stop, print);
            const bool last = !results[piece].limitMessage.empty();
            if (last) {
                std::size_t seen = gaveUp;
                while (piece < seen && !gaveUp.compare_exchange_weak(seen, piece)) {
                }
            }
            output.done(piece, last);
        }
    };
    {
        std::vector<std::jthread> helpers;
        try {
            for (unsigned t = 1; t < threads && t < pieces; ++t)
                helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // No room for more threads: those made are enough.
        }
        work();
    } // joins
    GuideGrepResult result;
    for (std::size_t piece = 0; piece < pieces && piece <= gaveUp; ++piece) {
        result.selected += results[piece].selected;
        result.stopped = result.stopped || results[piece].stopped;
        if (!results[piece].limitMessage.empty()) result.limitMessage = results[piece].limitMessage;
    }
    result.stopped = result.stopped || stop.stop_requested();
    GuideGrep(arguments, matcher, colours).finishPieces(ng, result, name, flush);
    return result;
}

} // namespace quillo
