// How long reading whole guides takes, against the least any reader has to do: read the files'
// bytes once, unscramble their records and find where their strings end. And how long dumping
// them takes, against the reader's walk. All are timed in the same run and the ratios printed.
//
//   quillo_bench_reader [--synthetic | --real] [--size-mb=N] [--guides=DIR] [benchmark flags]
//
// --synthetic times only a synthetic guide of about N MB (30 unless told; the writer lands a
// little under), written to a temporary file; --real times only the guides in DIR (the shared
// guides next to the project unless told): the largest alone, and all of them as the set
// "guides". Without either all are timed. The real sets are skipped with a message when DIR holds
// no guide. The dumps write to /dev/null, so their writes are timed too. Last, the peak memory
// of each dump is compared with the walk's: each runs alone in a process of this program
// (started with --peak-of=KIND PATH...), whose largest resident size the system reports. And
// the walk is timed against the string ends once more, each run in a fresh process of this
// program (--time-of=KIND PATH...), as a reader that starts for one guide meets it: the memory
// the file is read into is touched for the first time there, where in the runs above it may
// be memory an earlier run (or the writing of the synthetic guide) left behind.

#include "bench_support.h"
#include "guide/guide_walk.h"
#include "guide/ng_entry.h"
#include "guide/ng_file.h"
#include "quillo-dump/guide_dump.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Enough of a text to keep the walk's work from being dropped; summing every character would
// time the summing as much as the reader.
std::uint64_t sumOf(std::u16string_view s) {
    return s.empty() ? 0 : s.size() + s.front() + s.back();
}

struct WalkResult {
    std::size_t entries = 0;
    std::uint64_t checksum = 0;
};

std::uint64_t bytesOf(const std::vector<std::string>& paths) {
    std::uint64_t bytes = 0;
    for (const auto& p : paths)
        bytes += fs::file_size(p);
    return bytes;
}

// The reader: open the guide with its menus and visit every entry they lead to, every text read.
WalkResult walk(const std::string& path) {
    auto ng = quillo::NgFile::opened(path);
    WalkResult r;
    quillo::walkGuide(ng, [&](const quillo::NgEntry& e) {
        ++r.entries;
        r.checksum += sumOf(e.text());
        for (const auto& item : e.items())
            r.checksum += sumOf(item);
        for (const auto& see : e.seeAlso())
            r.checksum += sumOf(see);
    });
    ng.close();
    return r;
}

void baseline(benchmark::State& state, const std::vector<std::string>& paths) {
    for (auto _ : state) {
        for (const auto& path : paths) {
            auto buffer = quillo::bench::readUnscrambled(path);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesOf(paths)));
}

// Reading, unscrambling and finding the string ends (the bytes that unscramble to 0).
void stringEnds(benchmark::State& state, const std::vector<std::string>& paths) {
    std::size_t ends = 0;
    for (auto _ : state) {
        ends = 0;
        for (const auto& path : paths) {
            auto buffer = quillo::bench::readUnscrambled(path);
            ends += quillo::bench::zeroBytes(buffer);
            benchmark::DoNotOptimize(ends);
        }
    }
    state.counters["ends"] = static_cast<double>(ends);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesOf(paths)));
}

void reader(benchmark::State& state, const std::vector<std::string>& paths) {
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = 0;
        for (const auto& path : paths) {
            const WalkResult r = walk(path);
            entries += r.entries;
            benchmark::DoNotOptimize(r.checksum);
        }
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesOf(paths)));
}

// quillo-dump's work: open the guide and dump it in one of its formats.
template <void (*dump)(const quillo::NgFile&, std::ostream&)>
void dumped(benchmark::State& state, const std::vector<std::string>& paths) {
    std::ofstream sink("/dev/null", std::ios::binary);
    for (auto _ : state) {
        for (const auto& path : paths) {
            auto ng = quillo::NgFile::opened(path);
            dump(ng, sink);
            ng.close();
        }
        sink.flush();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesOf(paths)));
}

using Timed = void (*)(benchmark::State&, const std::vector<std::string>&);

// The kinds of work whose peak memory is compared with the walk's.
constexpr const char* kDumpKinds[] = {"dump_json", "dump_text", "dump_html"};
constexpr const char* kPeakOption = "--peak-of=";
constexpr const char* kTimeOption = "--time-of=";
// How many fresh processes each of the walk and the string ends is timed in, alternating.
constexpr int kFreshRuns = 5;

// Does `kind`'s work once on `paths`, in this process; false for an unknown kind.
bool runOnce(std::string_view kind, const std::vector<std::string>& paths) {
    std::ofstream sink("/dev/null", std::ios::binary);
    for (const auto& path : paths) {
        if (kind == "reader_walk") {
            benchmark::DoNotOptimize(walk(path));
            continue;
        }
        if (kind == "baseline_string_ends") {
            const auto buffer = quillo::bench::readUnscrambled(path);
            benchmark::DoNotOptimize(quillo::bench::zeroBytes(buffer));
            continue;
        }
        auto ng = quillo::NgFile::opened(path);
        if (kind == "dump_json")
            quillo::dumpGuide(ng, sink);
        else if (kind == "dump_text")
            quillo::dumpGuideText(ng, sink);
        else if (kind == "dump_html")
            quillo::dumpGuideHtml(ng, sink);
        else
            return false;
    }
    return true;
}

// The largest resident size of this process so far, in KB (VmHWM: it starts again at exec, as
// the system's rusage figure does not).
long peakOfThisProcess() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The number this program prints when run with `option` followed by `kind` on `paths`.
std::optional<long> printedBy(const char* option, const char* kind,
                              const std::vector<std::string>& paths) {
    std::string optionAndKind = std::string(option) + kind;
    std::vector<char*> args{const_cast<char*>("quillo_bench_reader"), optionAndKind.data()};
    for (const auto& path : paths)
        args.push_back(const_cast<char*>(path.c_str()));
    args.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const bool started =
        posix_spawn(&child, "/proc/self/exe", &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string printed;
    char buffer[64];
    for (ssize_t n; started && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (!started || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || printed.empty())
        return std::nullopt;
    return std::atol(printed.c_str());
}

// The largest resident size, in KB, of this program run with --peak-of=`kind` on `paths`.
std::optional<long> peakOf(const char* kind, const std::vector<std::string>& paths) {
    return printedBy(kPeakOption, kind, paths);
}

// The median of `values` (not empty).
long medianOf(std::vector<long> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Prints the walk's time against the string ends' for `set`, each timed in fresh processes of
// this program (--time-of), the two alternating so that a busy spell falls on both.
void compareFresh(const quillo::bench::Set& set) {
    std::vector<long> walks, ends;
    for (int i = 0; i < kFreshRuns; ++i) {
        const auto walked = printedBy(kTimeOption, "reader_walk", set.paths);
        const auto found = printedBy(kTimeOption, "baseline_string_ends", set.paths);
        if (!walked || !found) {
            std::printf("reader_walk / baseline_string_ends ratio in fresh processes (%s): not "
                        "measured\n",
                        set.label.c_str());
            return;
        }
        walks.push_back(*walked);
        ends.push_back(*found);
    }
    const long walk = medianOf(walks), end = medianOf(ends);
    if (end > 0)
        std::printf("reader_walk / baseline_string_ends ratio in fresh processes (%s): %.2f "
                    "(%.2f ms against %.2f ms, medians of %d)\n",
                    set.label.c_str(), double(walk) / double(end), double(walk) / 1000.0,
                    double(end) / 1000.0, kFreshRuns);
}

// Prints each dump's peak memory against the walk's for `set`, then the walk in fresh
// processes.
void comparePeaks(const quillo::bench::Set& set) {
    const auto walked = peakOf("reader_walk", set.paths);
    for (const char* kind : kDumpKinds) {
        const auto dumped = peakOf(kind, set.paths);
        if (walked && dumped && *walked > 0)
            std::printf("%s / reader_walk peak memory (%s): %.2f (%ld KB against %ld KB)\n", kind,
                        set.label.c_str(), double(*dumped) / double(*walked), *dumped, *walked);
        else
            std::printf("%s / reader_walk peak memory (%s): not measured\n", kind,
                        set.label.c_str());
    }
    compareFresh(set);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strncmp(argv[1], kPeakOption, std::strlen(kPeakOption)) == 0) {
        if (!runOnce(argv[1] + std::strlen(kPeakOption), {argv + 2, argv + argc})) return 2;
        std::printf("%ld\n", peakOfThisProcess());
        return 0;
    }
    if (argc >= 2 && std::strncmp(argv[1], kTimeOption, std::strlen(kTimeOption)) == 0) {
        const auto start = std::chrono::steady_clock::now();
        if (!runOnce(argv[1] + std::strlen(kTimeOption), {argv + 2, argv + argc})) return 2;
        const auto took = std::chrono::steady_clock::now() - start;
        std::printf("%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
        return 0;
    }
    static const std::pair<const char*, Timed> kTimed[] = {
        {"baseline_unscramble", baseline},
        {"baseline_string_ends", stringEnds},
        {"reader_walk", reader},
        {"dump_json", dumped<quillo::dumpGuide>},
        {"dump_text", dumped<quillo::dumpGuideText>},
        {"dump_html", dumped<quillo::dumpGuideHtml>},
    };
    return quillo::bench::runBenchmarks(
        argc, argv, "quillo_bench_reader", QUILLO_SHARED_GUIDES,
        {{"baseline_unscramble", "reader_walk"},
         {"baseline_string_ends", "reader_walk"},
         {"reader_walk", "dump_json"},
         {"reader_walk", "dump_text"},
         {"reader_walk", "dump_html"}},
        [](const quillo::bench::Set& set) {
            for (const auto& [name, timed] : kTimed) {
                const auto paths = set.paths;
                const Timed run = timed;
                benchmark::RegisterBenchmark((std::string(name) + "/" + set.key).c_str(),
                                             [paths, run](benchmark::State& s) { run(s, paths); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        },
        comparePeaks);
}
