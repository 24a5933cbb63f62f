// SIGTERM and SIGINT reach the event loop through a socket pair written by the handler.
#include "kit/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace quillo::kit {

namespace {

int g_pipe[2] = {-1, -1};

void signalled(int) {
    const char c = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &c, 1);
}

} // namespace

void onTermination(std::function<void()> handler) {
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
    auto* notifier =
        new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, handler = std::move(handler)] {
                         char c = 0;
                         [[maybe_unused]] const ssize_t n = ::read(g_pipe[1], &c, 1);
                         notifier->setEnabled(false);
                         handler();
                     });
    struct sigaction sa {};
    sa.sa_handler = signalled;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace quillo::kit
