// Runs a program with fork(2) and execv(3), reading its two pipes with poll(2).
#include "support/run_process.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillo::testing {

// The parent drains both pipes in one loop, so a child that fills one while the other is quiet
// does not stall, and reaps the child once the loop is done. A pipe that cannot be made leaves
// exitCode at -1.
ChildEnd runChild(const std::string& program, const std::vector<std::string>& args,
                  std::optional<std::uint64_t> addressSpaceBytes, const ChildOutput& output) {
    ChildEnd end;
    // Everything the child needs is made before the fork: after it, the child only calls
    // functions that are safe there.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const rlimit limit{addressSpaceBytes.value_or(RLIM_INFINITY),
                       addressSpaceBytes.value_or(RLIM_INFINITY)};
    int out[2], err[2];
    if (::pipe(out) != 0) return end;
    if (::pipe(err) != 0) return end;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        // Status 126 marks a limit that could not be set, 127 a program that could not be
        // executed, as in a shell. The limit is set just before execv, which keeps it for the new
        // program.
        if (addressSpaceBytes && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    std::vector<char> buf(1 << 16);
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            // POLLHUP counts too, since a pipe whose writer has gone may report nothing else; read
            // then gives what is left, or 0 at the end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = ::read(fds[i].fd, buf.data(), buf.size());
            if (n > 0) {
                output(i + 1, buf.data(), static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so the finished slot can stay and i + 1 still
                // names the stream.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    // A child ended by a signal keeps exitCode at -1 and fills signal instead.
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end.peakKilobytes = static_cast<std::uint64_t>(usage.ru_maxrss);
    return end;
}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args) {
    ProcessResult result;
    const ChildEnd end = runChild(program, args, std::nullopt,
                                  [&result](int stream, const char* bytes, std::size_t size) {
                                      (stream == 1 ? result.out : result.err).append(bytes, size);
                                  });
    result.exitCode = end.exitCode;
    return result;
}

namespace {

// The signals `pid` catches, from /proc; nullopt when the process is gone or has ended.
std::optional<unsigned long long> caughtSignals(int pid) {
    // When the process is gone the file does not open, the loop never runs and the result is
    // nullopt.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("State:", 0) == 0) {
            // The search starts after the six characters of "State:"; Z is a zombie and X a dead
            // process.
            const auto state = line.find_first_not_of(" \t", 6);
            if (state != std::string::npos && (line[state] == 'Z' || line[state] == 'X'))
                return std::nullopt;
        }
        if (line.rfind("SigCgt:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    }
    return std::nullopt;
}

} // namespace

bool waitUntilItCatches(int pid, int signal, int patienceMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    do {
        const auto caught = caughtSignals(pid);
        if (!caught) return false;
        // Signal n is bit n - 1 of the mask: SIGTERM, 15 on Linux, is 0x4000.
        if (*caught & (1ULL << (signal - 1))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

} // namespace quillo::testing
