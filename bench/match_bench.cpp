// How long a search of many guides that finds nothing takes, against a raw scan of the same
// files: each file read whole, unscrambled (XOR 0x1A) and searched with memmem. Both are timed
// in the same run and the ratio printed; then the same search on every core, and its speed-up.
//
//   quillo_bench_match [--synthetic | --real] [--size-mb=N] [--guides=DIR] [benchmark flags]
//
// The search looks at lists and texts, ignoring case as Find All does by default, for a text
// that no guide holds. The synthetic library (100 MB unless --size-mb says otherwise) is written
// by the test-support writer into a temporary folder, as guides of 5 MB.

#include "bench_support.h"
#include "guide-writer/guide_writer.h"
#include "guide/ng_file.h"
#include "match/library_scan.h"
#include "match/library_search.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
// Plain ASCII, so the same constant serves both sides: its bytes go to memmem as they are, and
// each char widens to one UTF-16 unit for the matcher. It must stay out of every guide, since a
// hit would let memmem stop before the end of a buffer.
constexpr std::string_view kAbsent = "quillo-absent-text";

// Reads and scans the guides one after another on the calling thread, with the reading inside the
// timed loop.
void rawScan(benchmark::State& state, const std::vector<std::string>& paths) {
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Starts again for each pass, so that after the loop it holds the size of one pass, which
        // is then multiplied by the number of iterations.
        bytes = 0;
        for (const auto& path : paths) {
            const auto buffer = quillo::bench::readUnscrambled(path);
            bytes += static_cast<std::int64_t>(buffer.size());
            const void* hit =
                ::memmem(buffer.data(), buffer.size(), kAbsent.data(), kAbsent.size());
            // Nothing else uses the result, so without this the compiler could drop the scan.
            benchmark::DoNotOptimize(hit);
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The two search benchmarks differ only in `threads`: 1 for a single thread, 0 for the run
// reported as all cores. The matcher is compiled before the loop, so its cost is not timed.
void search(benchmark::State& state, const std::vector<std::string>& paths, unsigned threads) {
    const std::u16string needle(kAbsent.begin(), kAbsent.end());
    const auto matcher = std::get<quillo::Matcher>(quillo::Matcher::compile(needle, {}));
    quillo::LibrarySearchOptions options;
    options.threads = threads;
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto result = quillo::searchGuides(paths, matcher, options);
        hits = result.hits.size();
        benchmark::DoNotOptimize(hits);
    }
    // Should read 0 in the report; any other number means the library holds the text and the
    // comparison with the raw scan no longer holds.
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["guides"] = static_cast<double>(paths.size());
}

struct Library {
    std::string key;
    std::vector<std::string> paths;
};

std::vector<std::string> writeSynthetic(const fs::path& folder, std::size_t megabytes) {
    constexpr std::size_t kGuideBytes = 5u << 20;
    std::vector<std::string> paths;
    // Rounds down to whole guides, but never below one: 100 MB gives 20 guides, 12 MB gives 2 (10
    // MB), and 3 MB still gives one of 5 MB.
    const std::size_t count = std::max<std::size_t>(1, (megabytes << 20) / kGuideBytes);
    for (std::size_t i = 0; i < count; ++i) {
        const auto bytes =
            quillo::testing::makeLargeGuide(kGuideBytes, static_cast<std::uint32_t>(i + 1));
        const std::string path = (folder / ("guide" + std::to_string(i) + ".ng")).string();
        // One failed write gives up the whole library; main takes the empty list as a sign to
        // leave it out.
        if (!quillo::testing::writeFile(path, bytes)) return {};
        paths.push_back(path);
    }
    return paths;
}

// The name prefixes here must match those main uses to look up the medians. Each lambda keeps its
// own copy of the paths, because the benchmarks run only later, from main.
void registerLibrary(const Library& lib) {
    const auto paths = lib.paths;
    benchmark::RegisterBenchmark(("raw_scan/" + lib.key).c_str(),
                                 [paths](benchmark::State& s) { rawScan(s, paths); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("search_1_thread/" + lib.key).c_str(),
                                 [paths](benchmark::State& s) { search(s, paths, 1); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // Wall-clock time matters most here: the CPU time of the calling thread would miss work done
    // on other threads.
    benchmark::RegisterBenchmark(("search_all_cores/" + lib.key).c_str(),
                                 [paths](benchmark::State& s) { search(s, paths, 0); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    auto args = quillo::bench::withDefaults(argc, argv);
    int count = static_cast<int>(args.size() - 1);
    // Takes the benchmark library's own flags out of args and lowers count, so the loop below sees
    // only what is left and can reject anything unknown.
    benchmark::Initialize(&count, args.data());

    bool synthetic = true;
    bool real = true;
    std::size_t megabytes = 100;
    fs::path guides = QUILLO_SHARED_GUIDES;
    for (int i = 1; i < count; ++i) {
        const std::string_view a = args[static_cast<std::size_t>(i)];
        if (a == "--synthetic") {
            real = false;
        } else if (a == "--real") {
            synthetic = false;
        } else if (a.starts_with("--size-mb=")) {
            // strtoul needs a terminated string; the view is the tail of an argument, so it ends
            // where the argument does. Text that is no number gives 0, and so one guide.
            megabytes = std::strtoul(a.substr(10).data(), nullptr, 10);
        } else if (a.starts_with("--guides=")) {
            guides = std::string(a.substr(9));
        } else {
            std::fprintf(stderr, "usage: quillo_bench_match [--synthetic | --real] [--size-mb=N] "
                                 "[--guides=DIR] [benchmark flags]\n");
            return 2;
        }
    }

    std::vector<Library> libraries;
    if (real) {
        Library lib{"real", {}};
        for (auto& g : quillo::scanLibrary({guides.string()}))
            lib.paths.push_back(std::move(g.path));
        if (lib.paths.empty())
            std::fprintf(stderr, "quillo_bench_match: no guides in %s\n", guides.c_str());
        else
            libraries.push_back(std::move(lib));
    }
    // Declared outside the if, so that it outlives the benchmarks that read the guides in it.
    const quillo::bench::TemporaryFolder folder;
    if (synthetic) {
        // The key carries the size asked for, not the size written: 12 gives synthetic_12mb with
        // 10 MB of guides.
        Library lib{"synthetic_" + std::to_string(megabytes) + "mb",
                    writeSynthetic(folder.path, megabytes)};
        if (!lib.paths.empty()) libraries.push_back(std::move(lib));
    }
    for (const auto& lib : libraries)
        registerLibrary(lib);

    quillo::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Medians in milliseconds.
    const auto median = [&reporter](const std::string& name) -> std::optional<double> {
        const auto seconds = reporter.median(name);
        return seconds ? std::optional(*seconds * 1e3) : std::nullopt;
    };

    std::printf("\nthreads for all cores: %u\n", std::thread::hardware_concurrency());
    for (const auto& lib : libraries) {
        const auto raw = median("raw_scan/" + lib.key);
        const auto one = median("search_1_thread/" + lib.key);
        const auto all = median("search_all_cores/" + lib.key);
        // Needs both medians, so a benchmark left out by a filter drops the line. With 200 ms raw
        // and 300 ms for the search it prints 1.50; lower is better.
        if (raw && one)
            std::printf("%s: one thread %.2f ms, %.2f times the raw scan (%.2f ms)\n",
                        lib.key.c_str(), *one, *one / *raw, *raw);
        // The ratio is turned round here: 300 ms on one thread and 50 ms on all cores print 6.00,
        // and higher is better.
        if (one && all)
            std::printf("%s: all cores %.2f ms, %.2f times as fast as one thread\n",
                        lib.key.c_str(), *all, *one / *all);
    }
    return 0;
}
