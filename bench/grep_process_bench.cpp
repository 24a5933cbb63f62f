// quillo-grep as a whole process against what a user would do instead: dump every guide to text
// once, then search the text with ripgrep or GNU grep. Each case runs on one core (the child
// pinned to it, rg with -j1) and on all cores, and the ratios of the medians are printed; every
// run's peak memory is kept as a counter. The dumps are made before the runs and not timed.
//
//   quillo_bench_grep [--synthetic | --real] [--size-mb=N] [--guides=DIR] [benchmark flags]
//
// Without rg its runs are left out, with a message; the others still run.

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quillo::bench::Set;

struct Case {
    const char* name;
    std::vector<std::string> options; // the pattern last
};

const Case kCases[] = {
    {"many_hits", {"e"}},         {"ignore_case", {"-i", "the"}},     {"words", {"-w", "set"}},
    {"regex", {"-E", "[0-9]+h"}}, {"no_hit", {"quillo-absent-text"}},
};

// The cores a run may use: one (the child pinned to the first this process may use) or all.
enum class Cores { One, All };

// Where `name` is found on PATH, or empty.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        const std::string candidate = all.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Runs `argv` with its output dropped; its peak resident memory in kilobytes, or -1.
long runOnce(const std::vector<std::string>& argv, Cores cores) {
    std::vector<char*> pointers;
    for (const auto& a : argv)
        pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        if (cores == Cores::One) {
            cpu_set_t allowed;
            CPU_ZERO(&allowed);
            if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
                std::size_t first = 0;
                while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed))
                    ++first;
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(first, &one);
                ::sched_setaffinity(0, sizeof one, &one);
            }
        }
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) < 0) return -1;
    return usage.ru_maxrss;
}

void runProcess(benchmark::State& state, const std::vector<std::string>& argv, Cores cores) {
    long peak = 0;
    for (auto _ : state) {
        const long kilobytes = runOnce(argv, cores);
        if (kilobytes < 0) {
            state.SkipWithError("the program could not be run");
            return;
        }
        peak = std::max(peak, kilobytes);
    }
    state.counters["peak_mb"] = static_cast<double>(peak) / 1024;
}

// The text dumps of each set's guides, made once.
std::map<std::string, std::vector<std::string>>& dumps() {
    static std::map<std::string, std::vector<std::string>> made;
    return made;
}

const quillo::bench::TemporaryFolder& dumpFolder() {
    static const quillo::bench::TemporaryFolder folder;
    return folder;
}

std::vector<std::string> dumpsOf(const Set& set) {
    auto& made = dumps()[set.key];
    if (!made.empty()) return made;
    const fs::path folder = dumpFolder().path / set.key;
    fs::create_directories(folder);
    for (std::size_t i = 0; i < set.paths.size(); ++i) {
        const std::string out = (folder / (std::to_string(i) + ".txt")).string();
        runOnce({QUILLO_DUMP, "--format", "text", "-o", out, set.paths[i]}, Cores::All);
        made.push_back(out);
    }
    return made;
}

void registerSet(const Set& set) {
    static const std::string rg = onPath("rg");
    static const std::string grep = onPath("grep");
    static bool told = false;
    if (rg.empty() && !told) {
        std::printf("rg is not installed: its runs are left out (scripts/install-deps.sh "
                    "installs ripgrep)\n");
        told = true;
    }
    const std::vector<std::string> texts = dumpsOf(set);
    for (const Case& c : kCases) {
        for (const Cores cores : {Cores::One, Cores::All}) {
            const std::string coresName = cores == Cores::One ? "one_core" : "all_cores";
            const std::string tail = std::string("/") + c.name + "/" + coresName + "/" + set.key;
            std::vector<std::string> ours = {QUILLO_GREP};
            ours.insert(ours.end(), c.options.begin(), c.options.end());
            ours.insert(ours.end(), set.paths.begin(), set.paths.end());
            benchmark::RegisterBenchmark(
                ("quillo-grep" + tail).c_str(),
                [ours, cores](benchmark::State& s) { runProcess(s, ours, cores); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            if (!rg.empty()) {
                std::vector<std::string> theirs = {rg, "--no-config"};
                if (cores == Cores::One) theirs.push_back("-j1");
                for (const auto& o : c.options)
                    theirs.push_back(o == "-E" ? "-e" : o);
                theirs.insert(theirs.end(), texts.begin(), texts.end());
                benchmark::RegisterBenchmark(
                    ("rg" + tail).c_str(),
                    [theirs, cores](benchmark::State& s) { runProcess(s, theirs, cores); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
            // GNU grep runs on one core whatever it is given.
            if (!grep.empty() && cores == Cores::One) {
                std::vector<std::string> theirs = {grep};
                for (const auto& o : c.options)
                    theirs.push_back(o == "-E" ? "-P" : o);
                theirs.insert(theirs.end(), texts.begin(), texts.end());
                benchmark::RegisterBenchmark(
                    ("grep" + tail).c_str(),
                    [theirs, cores](benchmark::State& s) { runProcess(s, theirs, cores); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Case& c : kCases) {
        for (const char* cores : {"one_core", "all_cores"}) {
            const std::string tail = std::string("/") + c.name + "/" + cores;
            pairs.emplace_back("rg" + tail, "quillo-grep" + tail);
        }
        const std::string one = std::string("/") + c.name + "/one_core";
        pairs.emplace_back("grep" + one, "quillo-grep" + one);
    }
    return quillo::bench::runBenchmarks(argc, argv, "quillo_bench_grep", QUILLO_SHARED_GUIDES,
                                        pairs, registerSet);
}
