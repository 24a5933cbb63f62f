/*
 * Carries a benchmark program from its command line to its printed ratios and holds the helpers
 * such programs share. runBenchmarks() adds default flags, lets the benchmark library take out its
 * own, parses the rest, builds the sets and has the caller register benchmarks for them. The runs
 * then pass through a RecordingReporter, whose kept medians are divided pair by pair. Names tie
 * these steps together: a benchmark has to be registered as its pair's name, a slash and the set's
 * key, or its median is not found. Reading and scanning guide bytes and starting a child process
 * stand apart from that path.
 */
#include "bench_support.h"

#include "guide-writer/guide_writer.h"
#include "guide/ng_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string_view>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo::bench {

namespace {

// Offset of the first byte that readUnscrambled() changes; what lies before it stays as read.
constexpr std::size_t kFirstRecord = 378;
constexpr std::uint8_t kScramble = 0x1A;

// XOR with the key, eight bytes at a time: a byte loop's speed swings with where the compiler
// happens to place it, which would make the baseline differ between builds of the same code.
void unscramble(std::uint8_t* p, std::size_t n) {
    // The multiplication repeats the key in all eight bytes, 0x1A1A1A1A1A1A1A1A, so the machine's
    // byte order does not matter.
    constexpr std::uint64_t key = 0x0101010101010101ull * kScramble;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        // Copied rather than read through a cast pointer: the records start at offset 378, which
        // is no multiple of 8, so the words may be unaligned.
        std::memcpy(&w, p + i, 8);
        w ^= key;
        std::memcpy(p + i, &w, 8);
    }
    // The last n % 8 bytes, or the whole of a run shorter than eight.
    for (; i < n; ++i)
        p[i] ^= kScramble;
}

bool isGuideName(const fs::path& p) {
    std::string ext = p.extension().string();
    // The cast to unsigned char matters: tolower() is undefined for negative values other than
    // EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".ng";
}

// Expects the arguments that benchmark::Initialize() has left over, so whatever is not known here
// is refused. When a value is given twice the last one wins.
std::optional<Options> parse(int argc, char** argv, const char* program,
                             const fs::path& defaultGuides) {
    Options o;
    o.guides = defaultGuides;
    bool onlySynthetic = false, onlyReal = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--synthetic") {
            onlySynthetic = true;
        } else if (a == "--real") {
            onlyReal = true;
        } else if (a.starts_with("--size-mb=")) {
            const long v = std::strtol(argv[i] + 10, nullptr, 10);
            // Text without leading digits gives 0 and is refused here, while digits followed by
            // other text count: "30x" is 30.
            if (v <= 0 || v > 1024) return std::nullopt;
            o.sizeMb = static_cast<std::size_t>(v);
        } else if (a.starts_with("--guides=")) {
            o.guides = std::string(a.substr(9));
        } else {
            std::fprintf(stderr, "%s: unknown argument %s\n", program, argv[i]);
            return std::nullopt;
        }
    }
    // Without either flag both defaults stay true. One flag turns the other kind off, and both
    // together ask for both again.
    if (onlySynthetic || onlyReal) {
        o.synthetic = onlySynthetic;
        o.real = onlyReal;
    }
    return o;
}

} // namespace

std::vector<std::uint8_t> readUnscrambled(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    f.seekg(0, std::ios::end);
    const auto size = static_cast<std::size_t>(f.tellg());
    f.seekg(0);
    std::vector<std::uint8_t> bytes(size);
    f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Cut to what was really read, so that a short read leaves no zero bytes at the end for
    // zeroBytes() to count.
    bytes.resize(static_cast<std::size_t>(f.gcount()));
    // The test also keeps the subtraction from wrapping around: a file of 378 bytes or fewer comes
    // back unchanged.
    if (bytes.size() > kFirstRecord)
        unscramble(bytes.data() + kFirstRecord, bytes.size() - kFirstRecord);
    return bytes;
}

std::size_t zeroBytes(const std::vector<std::uint8_t>& bytes) {
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Each byte lane counts its zeros for up to 255 blocks, then the lanes are summed: no
    // population count, which without -mpopcnt is a call per block.
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= bytes.size()) {
        // A lane is one byte and would wrap to 0 at its 256th zero, hence at most 255 blocks, or
        // 4080 bytes, between two sums.
        const std::size_t blocks = std::min<std::size_t>((bytes.size() - i) / 16, 255);
        __m128i lanes = zero;
        for (std::size_t b = 0; b < blocks; ++b, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
            // A matching byte compares to 0xFF, which is -1, so subtracting the comparison adds
            // one to its lane.
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, zero));
        }
        // Adds up the lanes in two groups of eight, one sum in each 64-bit half. A sum is at most
        // 8 * 255 = 2040, so the 16-bit word 4 holds the whole upper one.
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    // Goes on from where the blocks stopped, at most 15 bytes from the end; without SSE2 it counts
    // the whole buffer.
    for (; i < bytes.size(); ++i)
        count += bytes[i] == 0;
    return count;
}

// Unless told otherwise, every benchmark runs five times, the runs of all of them shuffled
// together so that a busy spell of the machine falls on both sides of the ratio, and only the
// mean, median and spread of the five are shown.
std::vector<char*> withDefaults(int argc, char** argv) {
    // Static, because the returned vector holds pointers to these arrays after the call has ended.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    // Compares the start of the argument, so a flag counts as given whatever value follows it and
    // the user's choice stands.
    const auto given = [&](std::string_view flag) {
        for (int i = 1; i < argc; ++i)
            if (std::string_view(argv[i]).starts_with(flag)) return true;
        return false;
    };
    std::vector<char*> args(argv, argv + argc);
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave);
    if (!given("--benchmark_display_aggregates_only") &&
        !given("--benchmark_report_aggregates_only"))
        args.push_back(aggregates);
    args.push_back(nullptr);
    return args;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "quillo-bench-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's in place, so the pattern is the folder's path
    // afterwards.
    if (::mkdtemp(pattern.data())) path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code error;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    if (!path.empty()) fs::remove_all(path, error);
}

// Colours only on a terminal.
RecordingReporter::RecordingReporter()
    : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void RecordingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        // The name as registered, without the suffixes the library adds for printing, such as
        // "/real_time"; median() is asked for that same name.
        const std::string& name = run.run_name.function_name;
        // An aggregate counts its repetitions as its iterations: its accumulated time is the
        // statistic times that count.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
            run.iterations > 0)
            m_medians[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
            m_times[name].push_back(run.real_accumulated_time /
                                    static_cast<double>(run.iterations));
    }
    ConsoleReporter::ReportRuns(runs);
}

// Prefers the library's own median. The recorded times serve when no such aggregate came, as with
// a single repetition: 3, 1, 2 gives 2, and 4, 1, 3, 2 gives 2.5.
std::optional<double> RecordingReporter::median(const std::string& name) const {
    if (const auto m = m_medians.find(name); m != m_medians.end()) return m->second;
    const auto it = m_times.find(name);
    if (it == m_times.end() || it->second.empty()) return std::nullopt;
    auto t = it->second;
    std::sort(t.begin(), t.end());
    const std::size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

std::vector<fs::path> guidesIn(const fs::path& dir) {
    std::vector<fs::path> guides;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return guides;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && isGuideName(e.path()) &&
            !NgFile::probe(e.path().string()).error())
            guides.push_back(e.path());
    // A directory is listed in no particular order; sorting keeps the set the same from run to
    // run.
    std::sort(guides.begin(), guides.end());
    return guides;
}

std::optional<fs::path> largestGuide(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    std::optional<fs::path> best;
    // Starting at 0 with a strict comparison leaves empty files out, and of two equally large
    // guides the first one met stays.
    std::uintmax_t bestSize = 0;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec) || !isGuideName(e.path())) continue;
        const auto size = e.file_size(ec);
        if (ec || size <= bestSize) continue;
        // Probed after the size test, so files that could not win are not opened. A file that
        // fails leaves bestSize alone and cannot shut out a smaller guide.
        if (NgFile::probe(e.path().string()).error()) continue;
        best = e.path();
        bestSize = size;
    }
    return best;
}

// Returns 2 for a bad command line, 1 when the synthetic guide cannot be written, and 0 otherwise,
// also when there is nothing to time.
int runBenchmarks(int argc0, char** argv0, const char* program, const fs::path& defaultGuides,
                  const std::vector<std::pair<std::string, std::string>>& pairs,
                  const std::function<void(const Set&)>& registerSet,
                  const std::function<void(const Set&)>& afterSet) {
    auto args = withDefaults(argc0, argv0);
    int argc = static_cast<int>(args.size() - 1);
    char** argv = args.data();
    // Takes the flags it knows out of argv and lowers argc, so it has to come before parse(),
    // which would refuse them.
    benchmark::Initialize(&argc, argv);
    const auto options = parse(argc, argv, program, defaultGuides);
    if (!options) {
        std::fprintf(
            stderr,
            "usage: %s [--synthetic | --real] [--size-mb=N] [--guides=DIR] [benchmark flags]\n",
            program);
        return 2;
    }

    std::vector<Set> sets;
    fs::path temporary;
    if (options->synthetic) {
        // The process id keeps two benchmark programs running at once from sharing one file.
        temporary =
            fs::temp_directory_path() / ("quillo-bench-" + std::to_string(::getpid()) + ".ng");
        const auto bytes = testing::makeLargeGuide(options->sizeMb << 20);
        if (!testing::writeFile(temporary.string(), bytes)) {
            std::fprintf(stderr, "%s: cannot write %s\n", program, temporary.c_str());
            return 1;
        }
        char label[64];
        std::snprintf(label, sizeof label, "synthetic %.1f MB",
                      static_cast<double>(bytes.size()) / (1 << 20));
        sets.push_back({"synthetic", label, temporary.string(), {temporary.string()}});
    }
    if (options->real) {
        if (const auto guide = largestGuide(options->guides)) {
            char size[32];
            std::snprintf(size, sizeof size, " %.1f KB",
                          static_cast<double>(fs::file_size(*guide)) / 1024);
            sets.push_back(
                {"real", guide->filename().string() + size, guide->string(), {guide->string()}});
            // Its path is the largest guide, while paths is filled in name order.
            Set all{"guides", "", guide->string(), {}};
            std::uintmax_t bytes = 0;
            for (const fs::path& p : guidesIn(options->guides)) {
                all.paths.push_back(p.string());
                bytes += fs::file_size(p);
            }
            char label[64];
            std::snprintf(label, sizeof label, "%zu guides, %.1f MB", all.paths.size(),
                          static_cast<double>(bytes) / (1 << 20));
            all.label = label;
            sets.push_back(std::move(all));
        } else {
            std::printf("No guide in %s: the real guide is skipped.\n", options->guides.c_str());
        }
    }
    if (sets.empty()) return 0;

    // All sets are registered before the run starts, so the random interleaving can mix their
    // repetitions.
    for (const Set& set : sets)
        registerSet(set);
    for (const Set& set : sets)
        std::printf("%s: %s\n", set.key.c_str(), set.label.c_str());
    std::fflush(stdout);

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const Set& set : sets) {
        for (const auto& [base, measured] : pairs) {
            // With the key "real", the base "rg/count/one_core" is looked up as
            // "rg/count/one_core/real".
            const std::string tag = "/" + set.key;
            const auto a = reporter.median(base + tag);
            const auto b = reporter.median(measured + tag);
            if (!a && !b) continue;
            // Measured over baseline: medians of 20 ms for the base and 30 ms for the measured one
            // print 1.50, so above 1 means slower than the baseline.
            if (a && b && *a > 0)
                std::printf("%s / %s ratio (%s): %.2f\n", measured.c_str(), base.c_str(),
                            set.label.c_str(), *b / *a);
            else
                std::printf("%s / %s ratio (%s): not measured (filtered out)\n", measured.c_str(),
                            base.c_str(), set.label.c_str());
        }
    }
    std::fflush(stdout);
    if (afterSet)
        for (const Set& set : sets)
            afterSet(set);
    if (!temporary.empty()) fs::remove(temporary);
    return 0;
}

std::vector<std::size_t> sizesOf(std::string_view list) {
    std::vector<std::size_t> sizes;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string one(list.substr(0, comma));
        // strtoul() gives 0 for an empty or wordy piece, which drops it: "300,,abc,5000,600"
        // yields 300 and 600.
        if (const unsigned long n = std::strtoul(one.c_str(), nullptr, 10); n > 0 && n <= 4096)
            sizes.push_back(n);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return sizes;
}

// The command needs at least the program's path. On success the caller also has to reap the
// process with waitpid().
std::optional<Started> startReading(std::vector<std::string> command,
                                    std::vector<std::string> environment) {
    // Takes the strings by reference, since the pointers lead into them and must stay good until
    // posix_spawn() has returned.
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (std::string& s : strings)
            p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    auto argv = pointers(command);
    auto envp = pointers(environment);
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the dup2 below gives it the write end
    // as its standard output. This process closes its own write end after the spawn, or a reader
    // would not see end of file when the child ends.
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    Started started;
    started.start = std::chrono::steady_clock::now();
    const int spawned =
        ::posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    started.output = out[0];
    return started;
}

} // namespace quillo::bench
