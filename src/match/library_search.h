// One search over many guides, on many threads, each with its own open guide.
#pragma once

#include "guide/oem.h"
#include "guide/open_error.h"
#include "match/guide_search.h"

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace quillo {

/// How a search over many guides runs.
struct LibrarySearchOptions {
    SearchScope scope;
    /// The code page the guides' texts are read with (437 when null), unless codePageOf is set.
    const CodePageTable* codePage = nullptr;
    /// The code page of each guide, by its place in the list searched (437 when it gives
    /// null): asked on the thread that searches the guide, before the guide is read, so that a
    /// guess of it runs in parallel too.
    std::function<const CodePageTable*(std::size_t guide)> codePageOf;
    /// How many threads search at once; 0: as many as the machine runs at once.
    unsigned threads = 0;
    /// How many hits a batch holds at most; a guide's last batch may hold fewer.
    std::size_t batchSize = 256;
    /// A batch is handed on as soon as its lines hold this many characters, however few they
    /// are: a guide of very long lines (one whose records overlap) is held a little at a time.
    std::size_t batchCharacters = std::size_t{1} << 19;
    /// Whether the result holds the hits handed to a batch handler as well; false keeps no more
    /// than a batch of each guide searched at once.
    bool keepHits = true;
    /// Told, from the searching threads, of the line each guide's search gave up on (a matching
    /// limit met): after the guide's batches before it, never at once with a batch or another
    /// call, never after the search was stopped. The search of that guide ends there; the other
    /// guides' go on.
    GaveUpHandler onGaveUp;
};

/// A guide that could not be opened.
struct GuideFailure {
    std::size_t guide = 0; ///< its place in the list searched
    std::string path;
    OpenError error = OpenError::Missing;
};

/// What a search found: every hit by guide order, then walk order.
struct LibrarySearchResult {
    std::vector<Hit> hits;
    std::vector<GuideFailure> failures; ///< by guide order
    std::vector<GaveUp> gaveUp;         ///< by guide order, one at most for each guide
    bool stopped = false;               ///< true when the search was stopped before its end
};

/// Receives hits as they are found, from the searching threads, one batch at a time (never two
/// at once). Each batch holds hits of one guide in walk order; batches of different guides
/// interleave.
using HitBatchHandler = std::function<void(std::vector<Hit>&& batch)>;

/// Told, on the thread that searched it, that the guide at place `guide` of the list has been
/// searched, or could not be opened; after its last batch, never after the search was stopped.
/// Calls are never two at once, nor at once with a batch.
using GuideDoneHandler = std::function<void(std::size_t guide)>;

/// Searches the guides at `paths` with `matcher`, each opened by the thread that searches it,
/// in its own code page. Ends as soon as `stop` is requested: the threads finish the entry they
/// are in and no batch follows. Returns when every thread has ended.
LibrarySearchResult searchGuides(const std::vector<std::string>& paths, const Matcher& matcher,
                                 const LibrarySearchOptions& options, std::stop_token stop = {},
                                 const HitBatchHandler& onBatch = {},
                                 const GuideDoneHandler& onGuideDone = {});

} // namespace quillo
