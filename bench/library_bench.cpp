// How long reading the library takes: the titles of 500 synthetic guides (and of the real
// guides, when they are there) found by reading their folder, against a raw read of the first
// 512 bytes of the same files. Both are timed in the same run and the ratio printed.
//
//   quillo_bench_library [--synthetic | --real] [--guides=DIR] [benchmark flags]
//
// The synthetic library is written by the test-support writer into a temporary folder: 500
// guides of 8 KB to 200 KB, a fifth of them in subfolders. The files are in the page cache
// after the first run, as they are for a library read again; a first read from disk costs
// what the disk costs for the baseline as well.

#include "bench_support.h"
#include "guide-writer/guide_writer.h"
#include "guide/ng_file.h"
#include "match/library_scan.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSyntheticGuides = 500;
constexpr std::size_t kHeadBytes = 512;

/// The baseline: each file opened, its first 512 bytes read, closed.
void rawHeads(benchmark::State& state, const std::vector<std::string>& paths) {
    char buffer[kHeadBytes];
    for (auto _ : state) {
        std::size_t read = 0;
        for (const std::string& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            ::close(fd);
            if (n > 0) read += static_cast<std::size_t>(n);
        }
        benchmark::DoNotOptimize(read);
    }
    state.counters["guides"] = static_cast<double>(paths.size());
}

/// What the library does: the folder read with its subfolders, every file looked at, guides
/// known by their magic and their titles decoded.
void scanTitles(benchmark::State& state, const std::string& folder) {
    std::size_t guides = 0;
    for (auto _ : state) {
        const auto found = quillo::scanLibrary({folder});
        guides = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["guides"] = static_cast<double>(guides);
}

/// The titles alone: each known guide probed, without reading the folders.
void probeTitles(benchmark::State& state, const std::vector<std::string>& paths) {
    for (auto _ : state)
        for (const std::string& path : paths) {
            const quillo::NgFile guide = quillo::NgFile::probe(path);
            benchmark::DoNotOptimize(guide.title().data());
        }
    state.counters["guides"] = static_cast<double>(paths.size());
}

// Prints as the console reporter does and keeps each benchmark's median time per iteration, in
std::vector<std::string> writeSynthetic(const fs::path& folder) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < kSyntheticGuides; ++i) {
        const std::size_t bytes = (8 + (i * 37) % 193) << 10;
        const fs::path sub = i % 5 == 0 ? folder / ("sub" + std::to_string(i % 20)) : folder;
        std::error_code error;
        fs::create_directories(sub, error);
        const std::string path = (sub / ("guide" + std::to_string(i) + ".ng")).string();
        const auto guide =
            quillo::testing::makeLargeGuide(bytes, static_cast<std::uint32_t>(i + 1));
        if (!quillo::testing::writeFile(path, guide)) return {};
        paths.push_back(path);
    }
    return paths;
}

struct Library {
    std::string key;
    std::string folder;
    std::vector<std::string> paths;
};

void registerLibrary(const Library& lib) {
    benchmark::RegisterBenchmark(("raw_heads/" + lib.key).c_str(),
                                 [paths = lib.paths](benchmark::State& s) { rawHeads(s, paths); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        ("scan_titles/" + lib.key).c_str(),
        [folder = lib.folder](benchmark::State& s) { scanTitles(s, folder); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        ("probe_titles/" + lib.key).c_str(),
        [paths = lib.paths](benchmark::State& s) { probeTitles(s, paths); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    auto args = quillo::bench::withDefaults(argc, argv);
    int count = static_cast<int>(args.size() - 1);
    benchmark::Initialize(&count, args.data());

    bool synthetic = true;
    bool real = true;
    fs::path guides = QUILLO_SHARED_GUIDES;
    for (int i = 1; i < count; ++i) {
        const std::string_view a = args[static_cast<std::size_t>(i)];
        if (a == "--synthetic") {
            real = false;
        } else if (a == "--real") {
            synthetic = false;
        } else if (a.starts_with("--guides=")) {
            guides = std::string(a.substr(9));
        } else {
            std::fprintf(stderr, "usage: quillo_bench_library [--synthetic | --real] "
                                 "[--guides=DIR] [benchmark flags]\n");
            return 2;
        }
    }

    std::vector<Library> libraries;
    const quillo::bench::TemporaryFolder folder;
    if (synthetic) {
        Library lib{"synthetic_500", folder.path.string(), writeSynthetic(folder.path)};
        if (lib.paths.size() == kSyntheticGuides)
            libraries.push_back(std::move(lib));
        else
            std::fprintf(stderr, "quillo_bench_library: cannot write the synthetic library\n");
    }
    if (real) {
        Library lib{"real", guides.string(), {}};
        for (auto& g : quillo::scanLibrary({guides.string()}))
            lib.paths.push_back(std::move(g.path));
        if (lib.paths.empty())
            std::printf("No guide in %s: the real guides are skipped.\n", guides.c_str());
        else
            libraries.push_back(std::move(lib));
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

    std::printf("\n");
    for (const auto& lib : libraries) {
        const auto raw = median("raw_heads/" + lib.key);
        const auto scan = median("scan_titles/" + lib.key);
        const auto probe = median("probe_titles/" + lib.key);
        if (raw && scan)
            std::printf("%s (%zu guides): reading the library %.2f ms (%.1f us a guide), %.2f "
                        "times the raw read of their first 512 bytes (%.2f ms)\n",
                        lib.key.c_str(), lib.paths.size(), *scan,
                        *scan * 1000 / static_cast<double>(lib.paths.size()), *scan / *raw, *raw);
        if (raw && probe)
            std::printf("%s: the titles alone %.2f ms, %.2f times the raw read\n", lib.key.c_str(),
                        *probe, *probe / *raw);
    }
    return 0;
}
