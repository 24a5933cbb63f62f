/*
 * Holds the process-wide choice of decoding path, which starts from what the processor offers, and
 * the check on a table that the SSE2 path's direct widening relies on.
 */
#include "guide/plain_run.h"

#include <atomic>

namespace quillo {

namespace {

bool machineHasSse2() {
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}

// The starting value is worked out once, on first use; relaxed access suffices because the value
// guards no other data.
std::atomic<PlainRunPath>& chosenPath() {
    static std::atomic<PlainRunPath> path{machineHasSse2() ? PlainRunPath::Sse2
                                                           : PlainRunPath::Portable};
    return path;
}

} // namespace

PlainRunPath plainRunPath() {
    return chosenPath().load(std::memory_order_relaxed);
}

bool setPlainRunPath(PlainRunPath path) {
    if (path == PlainRunPath::Sse2 && !machineHasSse2()) return false;
    chosenPath().store(path, std::memory_order_relaxed);
    return true;
}

bool showsAsciiAsItself(const CodePageTable& table) {
    for (char16_t c = 0x20; c < 0x7F; ++c)
        if (table[c] != c) return false;
    return true;
}

} // namespace quillo
