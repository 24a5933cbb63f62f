// The viewer's peak memory opening a large guide: the real quillo, off screen, started on a
// guide written by the test-support writer, until the library's quick find index is built (the
// last of the work that follows the first frame), then ended. Its peak resident size (VmHWM,
// read while it still runs) is printed against the guide's size, and against the peak of the
// same viewer on a small guide (what Qt, the frame and the fonts cost whatever the guide):
// - command_line: `quillo GUIDE`, fresh settings; the library is the guide's folder;
//   the frame shows the guide's menus and no entry;
// - library: `quillo`, with settings that name the guide's folder (which holds it alone) as the
//   library, the guide as the one opened last and the list of its first menu item as a window
//   to open again: the viewer reads an entry at once, which makes it hold the guide.
// The sizes are in MiB: 300 and 496 (520 MB) are below the 512 MiB up to which the viewer reads a
// guide whole, 600 above it.
// Each run has a HOME, XDG folders and a runtime folder of its own, so that the user's settings
// and a running Quillo are never touched.
//
//   cmake --build build --target quillo_bench_viewer_memory quillo &&
//     build/bench/quillo_bench_viewer_memory [--sizes-mb=300,496,600] [--viewer=PATH] [flags]
//
// The guides are kept between runs in the temporary folder (quillo-bench-viewer-memory), as
// writing them takes longer than the runs.

#include "bench_support.h"
#include "guide-writer/guide_writer.h"
#include "guide/ng_file.h"
#include "settings/library_folders.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings/window_sessions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A viewer that never says its index is built (it failed to start, or a dialog waits for an
// answer) is ended after this long, and the run counts as failed.
constexpr int kPatienceMs = 120000;

// The environment of this process without what the runs set themselves.
std::vector<std::string> childEnvironment(const fs::path& home) {
    static constexpr std::string_view kSet[] = {"QT_QPA_PLATFORM=",
                                                "QUILLO_INDEX_PROBE=",
                                                "QUILLO_FIRST_PAINT_PROBE=",
                                                "QUILLO_PAINT_STAMPS=",
                                                "HOME=",
                                                "XDG_CONFIG_HOME=",
                                                "XDG_DATA_HOME=",
                                                "XDG_CACHE_HOME=",
                                                "XDG_STATE_HOME=",
                                                "XDG_RUNTIME_DIR="};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        if (std::none_of(std::begin(kSet), std::end(kSet),
                         [entry](std::string_view s) { return entry.starts_with(s); }))
            env.emplace_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("QUILLO_INDEX_PROBE=1");
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    env.push_back("XDG_STATE_HOME=" + (home / "state").string());
    env.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    return env;
}

// The peak resident size of process `pid` in KiB, from its status; nothing when unreadable.
std::optional<long> peakKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    return std::nullopt;
}

struct Run {
    long peakKib = 0;
    double seconds = 0; // from the start to the index built
};

// Runs `command` in `home` until it says its index is built; then reads its peak and ends it.
std::optional<Run> runViewer(const std::vector<std::string>& command, const fs::path& home) {
    const auto started = quillo::bench::startReading(command, childEnvironment(home));
    if (!started) return std::nullopt;
    const pid_t child = started->pid;
    const int out = started->output;
    std::string output;
    char buffer[256];
    pollfd readable{out, POLLIN, 0};
    std::optional<Run> run;
    while (!run && ::poll(&readable, 1, kPatienceMs) > 0) {
        const ssize_t n = ::read(out, buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
        if (output.find("index-built ") == std::string::npos) continue;
        const auto peak = peakKib(child);
        if (!peak) break;
        run = Run{*peak,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - started->start)
                      .count()};
    }
    ::kill(child, SIGKILL);
    ::close(out);
    ::waitpid(child, nullptr, 0);
    return run;
}

// A fresh HOME for one run, its settings as `prepare` leaves them.
fs::path freshHome(const fs::path& root, const std::string& name) {
    const fs::path home = root / name;
    fs::remove_all(home);
    fs::create_directories(home / "config" / "quillo");
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    return home;
}

enum class Start { CommandLine, Library };

struct Case {
    std::string name;
    Start start;
    fs::path guide;
    std::int32_t firstItem = 0; // the entry the first item of the first menu leads to
};

std::map<std::string, std::vector<long>> g_peaks; // KiB, by benchmark name

void viewerRun(benchmark::State& state, const std::string& viewer, const Case& c,
               const fs::path& root) {
    for (auto _ : state) {
        const fs::path home = freshHome(root, "home");
        std::vector<std::string> command{viewer};
        if (c.start == Start::CommandLine) {
            command.push_back(c.guide.string());
        } else {
            quillo::Settings settings((home / "config" / "quillo" / "QUILLO.INI").string());
            quillo::setLibraryFolders(settings, {c.guide.parent_path().string()});
            settings.setText(quillo::kLastFileName, c.guide.string());
            settings.setLogical(quillo::kReopenWindows, true);
            quillo::StoredWindow window;
            window.offset = c.firstItem;
            window.width = 400;
            window.height = 300;
            window.title = "First item";
            quillo::storeWindows(settings, c.guide.string(), {window});
        }
        const auto run = runViewer(command, home);
        fs::remove_all(home);
        if (!run) {
            state.SkipWithError("the viewer did not say its index was built");
            return;
        }
        state.SetIterationTime(run->seconds);
        state.counters["peak_mb"] = static_cast<double>(run->peakKib) / 1024;
        g_peaks[c.name].push_back(run->peakKib);
    }
}

std::optional<double> medianMib(const std::string& name) {
    auto it = g_peaks.find(name);
    if (it == g_peaks.end() || it->second.empty()) return std::nullopt;
    std::vector<long> v = it->second;
    std::sort(v.begin(), v.end());
    return static_cast<double>(v[v.size() / 2]) / 1024;
}

// The guide of `mb` MiB in `folder` (a folder of its own, which it is the only guide of), written
// when it is not there yet.
std::optional<fs::path> cachedGuide(const fs::path& root, std::size_t mb) {
    const fs::path folder = root / ("guide" + std::to_string(mb));
    const fs::path path = folder / ("large" + std::to_string(mb) + ".ng");
    const std::uintmax_t size = static_cast<std::uintmax_t>(mb) << 20;
    std::error_code error;
    if (fs::file_size(path, error) == size && !error) return path;
    fs::create_directories(folder, error);
    std::fprintf(stderr, "writing a guide of %zu MiB to %s\n", mb, path.c_str());
    if (!quillo::testing::writeFile(path.string(), quillo::testing::makeLargeGuide(size, 11)))
        return std::nullopt;
    fs::resize_file(path, size, error);
    if (error) return std::nullopt;
    return path;
}

} // namespace

int main(int argc, char** argv) {
    std::string viewer = QUILLO_VIEWER;
    std::vector<std::size_t> sizes = {300, 496, 600};
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--sizes-mb="))
            sizes = quillo::bench::sizesOf(a.substr(11));
        else if (a.starts_with("--viewer="))
            viewer = std::string(a.substr(9));
        else
            rest.push_back(argv[i]);
    }
    if (sizes.empty()) {
        std::fprintf(stderr, "quillo_bench_viewer_memory: no sizes\n");
        return 2;
    }
    auto args = quillo::bench::withDefaults(static_cast<int>(rest.size()), rest.data());
    int count = static_cast<int>(args.size() - 1);
    benchmark::Initialize(&count, args.data());
    if (count > 1) {
        std::fprintf(stderr, "usage: quillo_bench_viewer_memory [--sizes-mb=N,...] "
                             "[--viewer=PATH] [benchmark flags]\n");
        return 2;
    }

    const fs::path cache = fs::temp_directory_path() / "quillo-bench-viewer-memory";
    const quillo::bench::TemporaryFolder homes;
    std::vector<Case> cases;
    // The viewer's own cost: a guide of 1 MiB.
    for (const std::size_t mb : [&] {
             std::vector<std::size_t> all{1};
             all.insert(all.end(), sizes.begin(), sizes.end());
             return all;
         }()) {
        const auto guide = cachedGuide(cache, mb);
        if (!guide) {
            std::fprintf(stderr, "quillo_bench_viewer_memory: cannot write a guide of %zu MiB\n",
                         mb);
            return 1;
        }
        const std::int32_t firstItem = quillo::NgFile::opened(guide->string()).menuItemOffset(1, 1);
        const std::string key = std::to_string(mb) + "mb";
        cases.push_back({"command_line/" + key, Start::CommandLine, *guide, firstItem});
        cases.push_back({"library/" + key, Start::Library, *guide, firstItem});
    }
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(
            ("viewer_peak/" + c.name).c_str(),
            [&viewer, c, &homes](benchmark::State& s) { viewerRun(s, viewer, c, homes.path); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);

    quillo::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\npeak resident size until the quick find index is built (medians):\n");
    for (const char* start : {"command_line", "library"}) {
        const auto base = medianMib(std::string(start) + "/1mb");
        for (const std::size_t mb : sizes) {
            const auto peak = medianMib(std::string(start) + "/" + std::to_string(mb) + "mb");
            if (!peak) continue;
            std::printf("%s, %zu MiB guide: %.0f MiB, %.2f times the guide", start, mb, *peak,
                        *peak / static_cast<double>(mb));
            if (base)
                std::printf("; %.0f MiB above the viewer on 1 MiB (%.0f MiB), %.2f times the guide",
                            *peak - *base, *base, (*peak - *base) / static_cast<double>(mb));
            std::printf("\n");
        }
    }
    return 0;
}
