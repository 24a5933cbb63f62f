/*
 * Times a child process from just before its spawn to the paint time it prints on standard output.
 * The child's output comes back through a pipe, which is read until it closes or falls silent; the
 * child is then killed and reaped, and the tagged number is searched for in the collected text.
 * Start and paint are readings of a clock that both processes must share.
 */
#include "first_paint_run.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillo::bench {

namespace {

// Limits each wait for output, not the whole run: every read starts it afresh.
constexpr int kPatienceMs = 20000;

// The environment of this process, with the probe on, the platform and the settings chosen.
std::vector<std::string> childEnvironment(const std::string& platform,
                                          const std::string& configHome) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        // Inherited values are dropped first, since with two entries of one name the child might
        // see the old one.
        if (entry.starts_with("QT_QPA_PLATFORM=") ||
            entry.starts_with("QUILLO_FIRST_PAINT_PROBE=") || entry.starts_with("XDG_CONFIG_HOME="))
            continue;
        env.emplace_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=" + platform);
    env.push_back("QUILLO_FIRST_PAINT_PROBE=1");
    env.push_back("XDG_CONFIG_HOME=" + configHome);
    return env;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive the result and stay
// unchanged until the spawn. The closing null is what ends argv and envp.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

std::optional<double> firstPaintSeconds(const std::vector<std::string>& command,
                                        const std::string& platform,
                                        const std::string& configHome) {
    std::vector<std::string> args = command;
    std::vector<std::string> env = childEnvironment(platform, configHome);
    auto argv = pointers(args);
    auto envp = pointers(env);

    int out[2];
    // Close-on-exec keeps both pipe ends out of the child's program; the copy that adddup2 puts on
    // standard output does not inherit the flag.
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    // posix_spawn does not search PATH, so the command's first string must be a path to the
    // program. It returns the error number itself, 0 on success.
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return std::nullopt;
    }

    // A program that shows no frame (a dialog waiting for an answer, say) is ended after a
    // while rather than waited for.
    std::string output;
    char buffer[256];
    pollfd readable{out[0], POLLIN, 0};
    // Ends on a timeout or when read returns 0, which needs every write end closed; that is why
    // the parent closed its own copy after the spawn.
    while (::poll(&readable, 1, kPatienceMs) > 0) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::kill(child, SIGKILL);
    ::close(out[0]);
    // Until waitpid collects it, even a child that has already ended keeps its process id, so the
    // kill cannot hit another process.
    int status = 0;
    ::waitpid(child, &status, 0);

    constexpr std::string_view kTag = "first-paint ";
    const auto at = output.find(kTag);
    if (at == std::string::npos) return std::nullopt;
    // strtoll stops at the first character after the digits, so later output does no harm.
    const long long painted = std::strtoll(output.c_str() + at + kTag.size(), nullptr, 10);
    const long long started =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    // Both values are nanoseconds of the steady clock: a difference of 250000000 gives 0.25
    // seconds.
    return static_cast<double>(painted - started) * 1e-9;
}

} // namespace quillo::bench
