/*
 * Starts a program with the probe variable set, collects its standard output through a pipe and
 * looks there for the tag followed by a time. That time is subtracted from directly, so it has to
 * be in nanoseconds on the same clock as this process's steady_clock.
 */
#include "first_paint_run.h"

#include "bench_support.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillo::bench {

namespace {

// The longest silence waited through; the 20 seconds begin anew after each read.
constexpr int kPatienceMs = 20000;

// The environment of this process, with the probe on, the platform and the settings chosen.
std::vector<std::string> childEnvironment(const std::string& platform,
                                          const std::string& configHome) {
    std::vector<std::string> env;
    // Inherited values of the three variables are dropped first, as a name listed twice could
    // leave the old value in force.
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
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

} // namespace

std::optional<double> firstPaintSeconds(const std::vector<std::string>& command,
                                        const std::string& platform,
                                        const std::string& configHome) {
    const auto started = startReading(command, childEnvironment(platform, configHome));
    if (!started) return std::nullopt;
    const pid_t child = started->pid;
    const int out = started->output;

    // A program that shows no frame (a dialog waiting for an answer, say) is ended after a
    // while rather than waited for.
    std::string output;
    char buffer[256];
    pollfd readable{out, POLLIN, 0};
    while (::poll(&readable, 1, kPatienceMs) > 0) {
        const ssize_t n = ::read(out, buffer, sizeof buffer);
        if (n <= 0) break;
        // Gathered before searching, since the tag or its number may be split between two reads.
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::kill(child, SIGKILL);
    ::close(out);
    // Collects the ended child, which would otherwise stay behind as a zombie.
    int status = 0;
    ::waitpid(child, &status, 0);

    constexpr std::string_view kTag = "first-paint ";
    const auto at = output.find(kTag);
    if (at == std::string::npos) return std::nullopt;
    const long long painted = std::strtoll(output.c_str() + at + kTag.size(), nullptr, 10);
    const long long startedAt =
        std::chrono::duration_cast<std::chrono::nanoseconds>(started->start.time_since_epoch())
            .count();
    // A start at 5,000,000,000 and a paint at 5,250,000,000 give 0.25 seconds.
    return static_cast<double>(painted - startedAt) * 1e-9;
}

} // namespace quillo::bench
