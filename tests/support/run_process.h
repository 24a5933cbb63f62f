// Runs a program of the build and collects what it wrote and how it ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillo::testing {

struct ProcessResult {
    int exitCode = -1; // -1 when it did not exit normally
    std::string out;
    std::string err;
};

/// How a child ended and what it used.
struct ChildEnd {
    int exitCode = -1;               // -1 when it did not exit normally
    int signal = 0;                  // the signal that ended it, 0 when it exited
    std::uint64_t peakKilobytes = 0; // its largest resident set
};

/// Hands on what the child wrote: stream 1 (standard output) or 2 (standard error).
using ChildOutput = std::function<void(int stream, const char* bytes, std::size_t size)>;

/// (POSIX only.) Runs `program` with `args` (no shell between, standard input closed), its address
/// space capped at `addressSpaceBytes` when given, handing its output to `output` as it comes.
ChildEnd runChild(const std::string& program, const std::vector<std::string>& args,
                  std::optional<std::uint64_t> addressSpaceBytes, const ChildOutput& output);

/// (POSIX only.) Waits until the process `pid` has a handler of its own for `signal`, so that
/// the signal ends it the way the program means rather than by default; false when it ended
/// first or `patienceMs` ran out.
bool waitUntilItCatches(int pid, int signal, int patienceMs = 60000);

/// Runs `program` with `args`, no shell between, standard input closed.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args);

} // namespace quillo::testing
