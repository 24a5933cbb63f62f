// How long reading a whole guide takes, against the least any reader has to do: read the file's
// bytes once and unscramble its records. Both are timed in the same run and the ratio printed.
//
//   quillo_bench_reader [--synthetic | --real] [--size-mb=N] [--guides=DIR] [benchmark flags]
//
// --synthetic times only a synthetic guide of about N MB (30 unless told; the writer lands a
// little under), written to a temporary file; --real times only the largest guide in DIR (the
// shared guides next to the project unless told); without either both are timed. The real set is
// skipped with a message when DIR holds no guide.

#include "guide_walk.h"
#include "guide_writer.h"
#include "ng_entry.h"
#include "ng_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFirstRecord = 378;
constexpr std::uint8_t kScramble = 0x1A;

// XOR with the key, eight bytes at a time: a byte loop's speed swings with where the compiler
// happens to place it, which would make the baseline differ between builds of the same code.
void unscramble(std::uint8_t* p, std::size_t n) {
    constexpr std::uint64_t key = 0x0101010101010101ull * kScramble;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        w ^= key;
        std::memcpy(p + i, &w, 8);
    }
    for (; i < n; ++i) p[i] ^= kScramble;
}

// The baseline: the whole file into one buffer, records unscrambled in place.
std::vector<std::uint8_t> readUnscrambled(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    f.seekg(0, std::ios::end);
    const auto size = static_cast<std::size_t>(f.tellg());
    f.seekg(0);
    std::vector<std::uint8_t> bytes(size);
    f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(f.gcount()));
    if (bytes.size() > kFirstRecord) unscramble(bytes.data() + kFirstRecord, bytes.size() - kFirstRecord);
    return bytes;
}

std::uint64_t sumOf(std::u16string_view s) {
    std::uint64_t sum = 0;
    for (const char16_t c : s) sum += c;
    return sum;
}

struct WalkResult {
    std::size_t entries = 0;
    std::uint64_t checksum = 0;
};

// The reader: open the guide with its menus and visit every entry they lead to, every text read.
WalkResult walk(const std::string& path) {
    auto ng = quillo::NgFile::New(path);
    ng.Open();
    WalkResult r;
    quillo::walkGuide(ng, [&](const quillo::NgEntry& e) {
        ++r.entries;
        r.checksum += sumOf(e.text());
        for (const auto& item : e.items()) r.checksum += sumOf(item);
        for (const auto& see : e.aSeeAlso) r.checksum += sumOf(see);
    });
    ng.Close();
    return r;
}

void baseline(benchmark::State& state, const std::string& path) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto buffer = readUnscrambled(path);
        bytes = buffer.size();
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void reader(benchmark::State& state, const std::string& path) {
    const auto bytes = fs::file_size(path);
    WalkResult r;
    for (auto _ : state) {
        r = walk(path);
        benchmark::DoNotOptimize(r.checksum);
    }
    state.counters["entries"] = static_cast<double>(r.entries);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// Prints as the console reporter does and keeps every run's time per iteration by name.
class RecordingReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    RecordingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = run.real_accumulated_time; // already per iteration
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median time per iteration of the benchmark, or nothing when it did not run.
    std::optional<double> median(const std::string& name) const {
        if (const auto m = m_medians.find(name); m != m_medians.end()) return m->second;
        const auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty()) return std::nullopt;
        auto t = it->second;
        std::sort(t.begin(), t.end());
        const std::size_t n = t.size();
        return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, double> m_medians;
};

bool isGuideName(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ng";
}

// The largest file in `dir` that opens as a guide.
std::optional<fs::path> largestGuide(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    std::optional<fs::path> best;
    std::uintmax_t bestSize = 0;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec) || !isGuideName(e.path())) continue;
        const auto size = e.file_size(ec);
        if (ec || size <= bestSize) continue;
        if (!quillo::NgFile::New(e.path().string()).cTitle()) continue;
        best = e.path();
        bestSize = size;
    }
    return best;
}

struct Set {
    std::string key; // names the set's benchmarks
    std::string label;
    std::string path;
};

struct Options {
    bool synthetic = true;
    bool real = true;
    std::size_t sizeMb = 30;
    fs::path guides = QUILLO_SHARED_GUIDES;
};

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    bool onlySynthetic = false, onlyReal = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--synthetic") {
            onlySynthetic = true;
        } else if (a == "--real") {
            onlyReal = true;
        } else if (a.starts_with("--size-mb=")) {
            const long v = std::strtol(argv[i] + 10, nullptr, 10);
            if (v <= 0 || v > 1024) return std::nullopt;
            o.sizeMb = static_cast<std::size_t>(v);
        } else if (a.starts_with("--guides=")) {
            o.guides = std::string(a.substr(9));
        } else {
            std::fprintf(stderr, "quillo_bench_reader: unknown argument %s\n", argv[i]);
            return std::nullopt;
        }
    }
    if (onlySynthetic || onlyReal) {
        o.synthetic = onlySynthetic;
        o.real = onlyReal;
    }
    return o;
}

} // namespace

// Unless told otherwise, every benchmark runs five times, the runs of all of them shuffled
// together so that a busy spell of the machine falls on both sides of the ratio, and only the
// mean, median and spread of the five are shown.
std::vector<char*> withDefaults(int argc, char** argv) {
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    const auto given = [&](std::string_view flag) {
        for (int i = 1; i < argc; ++i)
            if (std::string_view(argv[i]).starts_with(flag)) return true;
        return false;
    };
    std::vector<char*> args(argv, argv + argc);
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave);
    if (!given("--benchmark_display_aggregates_only") && !given("--benchmark_report_aggregates_only"))
        args.push_back(aggregates);
    args.push_back(nullptr);
    return args;
}

int main(int argc0, char** argv0) {
    auto args = withDefaults(argc0, argv0);
    int argc = static_cast<int>(args.size() - 1);
    char** argv = args.data();
    benchmark::Initialize(&argc, argv);
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: quillo_bench_reader [--synthetic | --real] [--size-mb=N] [--guides=DIR] "
                             "[benchmark flags]\n");
        return 2;
    }

    std::vector<Set> sets;
    fs::path temporary;
    if (options->synthetic) {
        temporary = fs::temp_directory_path() / ("quillo-bench-" + std::to_string(::getpid()) + ".ng");
        const auto bytes = quillo::testing::makeLargeGuide(options->sizeMb << 20);
        if (!quillo::testing::writeFile(temporary.string(), bytes)) {
            std::fprintf(stderr, "quillo_bench_reader: cannot write %s\n", temporary.c_str());
            return 1;
        }
        char label[64];
        std::snprintf(label, sizeof label, "synthetic %.1f MB", static_cast<double>(bytes.size()) / (1 << 20));
        sets.push_back({"synthetic", label, temporary.string()});
    }
    if (options->real) {
        if (const auto guide = largestGuide(options->guides)) {
            char size[32];
            std::snprintf(size, sizeof size, " %.1f KB",
                          static_cast<double>(fs::file_size(*guide)) / 1024);
            sets.push_back({"real", guide->filename().string() + size, guide->string()});
        } else {
            std::printf("No guide in %s: the real guide is skipped.\n", options->guides.c_str());
        }
    }

    if (sets.empty()) return 0;

    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::string& path = sets[i].path;
        const std::string tag = "/" + sets[i].key;
        benchmark::RegisterBenchmark(("baseline_unscramble" + tag).c_str(),
                                     [path](benchmark::State& s) { baseline(s, path); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("reader_walk" + tag).c_str(),
                                     [path](benchmark::State& s) { reader(s, path); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const Set& set : sets) std::printf("%s: %s\n", set.key.c_str(), set.label.c_str());
    std::fflush(stdout);

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!temporary.empty()) fs::remove(temporary);

    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::string tag = "/" + sets[i].key;
        const auto a = reporter.median("baseline_unscramble" + tag);
        const auto b = reporter.median("reader_walk" + tag);
        if (a && b && *a > 0)
            std::printf("reader / baseline ratio (%s): %.2f\n", sets[i].label.c_str(), *b / *a);
        else
            std::printf("reader / baseline ratio (%s): not measured (filtered out)\n", sets[i].label.c_str());
    }
    return 0;
}
