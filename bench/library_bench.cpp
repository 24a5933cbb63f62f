// How long reading the library takes: the titles of 500 synthetic guides (and of the real
// guides, when they are there) found by reading their folder, against a raw read of the first
// 512 bytes of the same files. Both are timed in the same run and the ratio printed.
//
// Then quillo-grep over a folder of 5,000 synthetic guides on all cores, finding nothing and
// counting many hits, the folder named and the guides named one by one, against a raw scan of
// the same folder on all cores: the folder walked, each file read whole, unscrambled (XOR 0x1A)
// and searched with memmem, the files shared out among as many threads as there are cores.
//
//   quillo_bench_library [--synthetic | --real] [--guides=DIR] [--library-guides=N]
//                        [--grep=PATH] [benchmark flags]
//
// The synthetic libraries are written by the test-support writer: 500 guides of 8 KB to 200 KB,
// a fifth of them in subfolders, into a temporary folder; the folder of 5,000 (or N) guides is
// kept between runs in the system's temporary folder (quillo-bench-folder-N) and written again
// only when it is not all there. The files are in the page cache after the first run, as they
// are for a library read again; a first read from disk costs what the disk costs for the
// baseline as well.

#include "bench_support.h"
#include "guide-writer/guide_writer.h"
#include "guide/ng_file.h"
#include "match/library_scan.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSyntheticGuides = 500;
constexpr std::size_t kFolderGuides = 5000;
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

constexpr std::string_view kAbsent = "quillo-absent-text";

// The files under `folder`, walked as a user's tool walks it.
std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error)) paths.push_back(it->path().string());
    return paths;
}

/// The baseline of a folder search: the folder walked, then its files read whole, unscrambled
/// and searched with memmem on as many threads as there are cores, each taking the next file.
void rawFolderScan(benchmark::State& state, const std::string& folder) {
    const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
    std::size_t files = 0;
    for (auto _ : state) {
        const std::vector<std::string> paths = filesUnder(folder);
        files = paths.size();
        std::atomic<std::size_t> next = 0;
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (std::size_t i = next++; i < paths.size(); i = next++) {
                    const auto buffer = quillo::bench::readUnscrambled(paths[i]);
                    const void* hit =
                        ::memmem(buffer.data(), buffer.size(), kAbsent.data(), kAbsent.size());
                    benchmark::DoNotOptimize(hit);
                }
            });
    }
    state.counters["guides"] = static_cast<double>(files);
}

#ifdef QUILLO_GREP
// The quillo-grep the folder searches run: the build's, or another given with --grep=PATH (one
// built before a change, to measure it in the same run's terms).
std::string g_grep = QUILLO_GREP;

/// quillo-grep as a whole process, its output thrown away; the run fails unless it exits 0 or 1.
void grepProcess(benchmark::State& state, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {g_grep};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execv(pointers[0], pointers.data());
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) > 1) {
            state.SkipWithError("quillo-grep could not be run");
            return;
        }
    }
}
#endif

// `count` guides of 8 KB to 200 KB, a fifth of them in subfolders, into `folder`; their paths,
// or nothing when one could not be written.
std::vector<std::string> writeSynthetic(const fs::path& folder, std::size_t count) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < count; ++i) {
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

// The folder of `count` synthetic guides kept between runs, written again unless a run before
// wrote all of it; its path, or nothing when it could not be written.
std::optional<fs::path> cachedFolder(std::size_t count) {
    const fs::path folder =
        fs::temp_directory_path() / ("quillo-bench-folder-" + std::to_string(count));
    const fs::path written = folder.string() + ".written";
    std::error_code error;
    if (fs::exists(written, error)) return folder;
    fs::remove_all(folder, error);
    std::printf("writing %zu guides into %s ...\n", count, folder.c_str());
    std::fflush(stdout);
    if (writeSynthetic(folder, count).size() != count) return std::nullopt;
    if (!quillo::testing::writeFile(written.string(), {})) return std::nullopt;
    return folder;
}

// The folder searches, each against the raw scan of the folder.
const struct FolderCase {
    const char* name;
    std::vector<std::string> options; // before the pattern
    const char* pattern;
    bool namedOneByOne; // the guides named on the command line instead of their folder
} kFolderCases[] = {
    {"grep_no_hit", {}, "quillo-absent-text", false},
    {"grep_count", {"-c"}, "e", false},
    {"grep_no_hit_named", {}, "quillo-absent-text", true},
};

void registerFolder(const std::string& key, const std::string& folder) {
    benchmark::RegisterBenchmark(("raw_folder_scan/" + key).c_str(),
                                 [folder](benchmark::State& s) { rawFolderScan(s, folder); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
#ifdef QUILLO_GREP
    for (const FolderCase& c : kFolderCases) {
        std::vector<std::string> args = c.options;
        args.emplace_back(c.pattern);
        if (c.namedOneByOne) {
            const std::vector<std::string> paths = filesUnder(folder);
            args.insert(args.end(), paths.begin(), paths.end());
        } else {
            args.push_back(folder);
        }
        benchmark::RegisterBenchmark((std::string(c.name) + "/" + key).c_str(),
                                     [args](benchmark::State& s) { grepProcess(s, args); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
#else
    (void)kFolderCases;
#endif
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
    std::size_t folderGuides = kFolderGuides;
    for (int i = 1; i < count; ++i) {
        const std::string_view a = args[static_cast<std::size_t>(i)];
        if (a == "--synthetic") {
            real = false;
        } else if (a == "--real") {
            synthetic = false;
        } else if (a.starts_with("--guides=")) {
            guides = std::string(a.substr(9));
        } else if (a.starts_with("--library-guides=")) {
            folderGuides = std::strtoul(std::string(a.substr(17)).c_str(), nullptr, 10);
#ifdef QUILLO_GREP
        } else if (a.starts_with("--grep=")) {
            g_grep = std::string(a.substr(7));
#endif
        } else {
            std::fprintf(stderr, "usage: quillo_bench_library [--synthetic | --real] "
                                 "[--guides=DIR] [--library-guides=N] [--grep=PATH] "
                                 "[benchmark flags]\n");
            return 2;
        }
    }

    std::vector<Library> libraries;
    const quillo::bench::TemporaryFolder folder;
    if (synthetic) {
        Library lib{"synthetic_500", folder.path.string(),
                    writeSynthetic(folder.path, kSyntheticGuides)};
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
    std::optional<fs::path> searched;
    const std::string folderKey = "folder_" + std::to_string(folderGuides);
    if (synthetic && folderGuides > 0) {
        searched = cachedFolder(folderGuides);
        if (searched)
            registerFolder(folderKey, searched->string());
        else
            std::fprintf(stderr, "quillo_bench_library: cannot write the folder of guides\n");
    }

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
    if (searched) {
        const auto raw = median("raw_folder_scan/" + folderKey);
        for (const FolderCase& c : kFolderCases)
            if (const auto grep = median(std::string(c.name) + "/" + folderKey); grep && raw)
                std::printf("%s (%zu guides, all cores): %s %.1f ms, %.2f times the raw scan of "
                            "the folder (%.1f ms)\n",
                            folderKey.c_str(), folderGuides, c.name, *grep, *grep / *raw, *raw);
    }
    return 0;
}
