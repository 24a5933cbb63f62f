// Runs a program of the build with a cap on its address space and measures what it used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillo::testing {

struct LimitedRun {
    int exitCode = -1;               // -1 when it did not exit normally
    int signal = 0;                  // the signal that ended it, 0 when it exited
    std::uint64_t outputBytes = 0;   // what it wrote on standard output, counted and dropped
    std::string err;                 // what it wrote on standard error
    std::uint64_t peakKilobytes = 0; // its largest resident set
};

/// Runs `program` with `args` (no shell, standard input closed) in a child whose address space
/// may not grow beyond `addressSpaceBytes`.
LimitedRun runWithMemoryLimit(const std::string& program, const std::vector<std::string>& args,
                              std::uint64_t addressSpaceBytes);

/// True in a build with AddressSanitizer, whose own memory hides a program's and which cannot
/// run in a small address space.
constexpr bool sanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace quillo::testing
