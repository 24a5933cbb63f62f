// What the benchmarks share: the baseline's read of a guide, a reporter that keeps each run's
// time so that ratios can be printed, the guides to time and the command line.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::bench {

namespace fs = std::filesystem;

/// The baseline's work: the whole file into one buffer, its records unscrambled in place.
std::vector<std::uint8_t> readUnscrambled(const std::string& path);

/// How many of the bytes are 0: the string ends of unscrambled records, found with SSE2 where
/// the machine has it.
std::size_t zeroBytes(const std::vector<std::uint8_t>& bytes);

/// The arguments with the benchmarks' defaults added where they are not given (five runs each,
/// shuffled together, only their aggregates shown), ending in a null pointer.
std::vector<char*> withDefaults(int argc, char** argv);

/// Sizes in MiB from a comma-separated list ("300,496,600"), those of 1 to 4096; others are
/// left out.
std::vector<std::size_t> sizesOf(std::string_view list);

/// A program started by startReading(): its process and the pipe its standard output goes to.
struct Started {
    pid_t pid = 0;
    int output = -1;                             ///< to read, and to close
    std::chrono::steady_clock::time_point start; ///< just before it was started
};
/// Starts `command` (its program named by path) with the environment `environment`, its
/// standard output a pipe this process reads, its standard input and error /dev/null; nothing
/// when it cannot be started.
std::optional<Started> startReading(std::vector<std::string> command,
                                    std::vector<std::string> environment);

/// A temporary folder, removed with everything in it at the end of the run; empty when it could
/// not be made.
struct TemporaryFolder {
    fs::path path;
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
};

/// Prints as the console reporter does and keeps every run's time per iteration by name, in
/// seconds.
class RecordingReporter final : public benchmark::ConsoleReporter {
public:
    RecordingReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    /// The median time per iteration of the benchmark, or nothing when it did not run.
    std::optional<double> median(const std::string& name) const;

private:
    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, double> m_medians;
};

/// The largest file in `dir` that opens as a guide.
std::optional<fs::path> largestGuide(const fs::path& dir);

/// The guides that open as guides in `dir`, by name.
std::vector<fs::path> guidesIn(const fs::path& dir);

/// What to time: `key` names its benchmarks; `path` is its one guide, or the first of `paths`
/// when it has several.
struct Set {
    std::string key;
    std::string label;
    std::string path;
    std::vector<std::string> paths;
};

/// The command line shared by the benchmarks: --synthetic, --real, --size-mb=N, --guides=DIR.
struct Options {
    bool synthetic = true;
    bool real = true;
    std::size_t sizeMb = 30;
    fs::path guides;
};

/// Runs a benchmark program: parses the command line, writes the synthetic guide, finds the
/// real ones (the largest, and all of them as the set "guides"), lets `registerSet` register
/// the benchmarks of each set, runs them, and prints for every set and every pair {baseline,
/// measured} the ratio of their medians (nothing for a pair of which neither ran). Then, while
/// the synthetic guide is still there, calls `afterSet` (when given) for every set.
int runBenchmarks(int argc, char** argv, const char* program, const fs::path& defaultGuides,
                  const std::vector<std::pair<std::string, std::string>>& pairs,
                  const std::function<void(const Set&)>& registerSet,
                  const std::function<void(const Set&)>& afterSet = {});

} // namespace quillo::bench
