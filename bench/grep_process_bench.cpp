// quillo-grep as a whole process against what a user would do instead: dump every guide to text
// once, then search the text with ripgrep or GNU grep. Each writes its output to a file. Each case
// runs on one core (the child pinned to it, rg with -j1) and on all cores, and the ratios of the
// medians are printed; every run's peak memory is kept as a counter. The dumps are made before the
// runs and not timed.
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
    {"many_hits", {"e"}},     {"count", {"-c", "e"}},       {"ignore_case", {"-i", "the"}},
    {"words", {"-w", "set"}}, {"regex", {"-E", "[0-9]+h"}}, {"no_hit", {"quillo-absent-text"}},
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

// Where the runs write: a file, not /dev/null, on which grep stops at its first match.
std::string g_output = "/tmp/quillo-bench-grep-output";

// Forks and runs `argv` with its output written to g_output, waits for it; its peak resident
// memory in kilobytes, or -1.
long forkAndRun(const std::vector<std::string>& argv, Cores cores) {
    std::vector<char*> pointers;
    for (const auto& a : argv)
        pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int out = ::open(g_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        if (out >= 0) ::dup2(out, STDOUT_FILENO);
        if (null >= 0) ::dup2(null, STDERR_FILENO);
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

// A small process forked before the guides are made, which runs the programs: a child's peak
// memory counts the pages it was forked with, and this one's are few. Commands go down a pipe
// (the cores, then NUL-separated arguments, then an empty one); the peak comes back.
class Launcher final {
public:
    Launcher() {
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(down[1]);
            ::close(up[0]);
            serve(down[0], up[1]);
            ::_exit(0);
        }
        ::close(down[0]);
        ::close(up[1]);
        m_down = down[1];
        m_up = up[0];
    }
    ~Launcher() {
        if (m_down >= 0) ::close(m_down);
        if (m_up >= 0) ::close(m_up);
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    long run(const std::vector<std::string>& argv, Cores cores) {
        if (m_down < 0) return forkAndRun(argv, cores);
        std::string message(1, cores == Cores::One ? '1' : 'a');
        for (const auto& a : argv)
            message += a + '\0';
        message += '\0';
        if (!writeAll(m_down, message)) return -1;
        long peak = -1;
        return readAll(m_up, &peak, sizeof peak) ? peak : -1;
    }

private:
    static bool writeAll(int fd, const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    static bool readAll(int fd, void* to, std::size_t size) {
        auto* bytes = static_cast<char*>(to);
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::read(fd, bytes + done, size - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    static void serve(int in, int out) {
        char c = 0;
        while (readAll(in, &c, 1)) {
            const Cores cores = c == '1' ? Cores::One : Cores::All;
            std::vector<std::string> argv;
            std::string arg;
            for (;;) {
                if (!readAll(in, &c, 1)) return;
                if (c != '\0') {
                    arg += c;
                    continue;
                }
                if (arg.empty()) break;
                argv.push_back(std::move(arg));
                arg.clear();
            }
            const long peak = forkAndRun(argv, cores);
            if (!writeAll(out, std::string(reinterpret_cast<const char*>(&peak), sizeof peak)))
                return;
        }
    }

    pid_t m_pid = -1;
    int m_down = -1;
    int m_up = -1;
};

Launcher* g_launcher = nullptr;

long runOnce(const std::vector<std::string>& argv, Cores cores) {
    return g_launcher ? g_launcher->run(argv, cores) : forkAndRun(argv, cores);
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
                // -a: the dumps' control characters make no file binary to rg or grep.
                std::vector<std::string> theirs = {rg, "--no-config", "-a"};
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
                std::vector<std::string> theirs = {grep, "-a"};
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
    g_output += "-" + std::to_string(::getpid());
    Launcher launcher;
    g_launcher = &launcher;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Case& c : kCases) {
        for (const char* cores : {"one_core", "all_cores"}) {
            const std::string tail = std::string("/") + c.name + "/" + cores;
            pairs.emplace_back("rg" + tail, "quillo-grep" + tail);
        }
        const std::string one = std::string("/") + c.name + "/one_core";
        pairs.emplace_back("grep" + one, "quillo-grep" + one);
    }
    const int status = quillo::bench::runBenchmarks(argc, argv, "quillo_bench_grep",
                                                    QUILLO_SHARED_GUIDES, pairs, registerSet);
    ::unlink(g_output.c_str());
    return status;
}
