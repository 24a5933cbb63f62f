/*
 * Turns a SIGBUS into a prepared message on standard error and a chosen exit status, and keeps a
 * flag that tells other threads this was set up.
 */
#include "guide/mapping_guard.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#ifndef _WIN32
#include <csignal>
#include <unistd.h>
#endif

namespace quillo {

namespace {
std::atomic<bool> g_guarded = false;
} // namespace

bool mappedFilesAreGuarded() {
    return g_guarded.load(std::memory_order_acquire);
}

#ifndef _WIN32

namespace {

// Filled before the handler is set: the handler itself may only write and end the process.
char g_message[1024];
std::size_t g_messageSize = 0;
volatile std::sig_atomic_t g_status = 2;

extern "C" void cutShort(int) {
    std::size_t done = 0;
    // A write may take only part of the message; an error ends the loop, so the exit is still
    // reached.
    while (done < g_messageSize) {
        const ssize_t n = ::write(STDERR_FILENO, g_message + done, g_messageSize - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::_exit(g_status);
}

} // namespace

void onMappedFileCutShort(const std::string& message, int status) {
    // A message over 1024 bytes is cut; no terminator is stored.
    g_messageSize = std::min(message.size(), sizeof g_message);
    std::memcpy(g_message, message.data(), g_messageSize);
    g_status = status;
    struct sigaction action {};
    action.sa_handler = cutShort;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
    // Stored last: a thread that reads true also sees the message and status.
    g_guarded.store(true, std::memory_order_release);
}

#else

// The flag stays false here.
void onMappedFileCutShort(const std::string&, int) {}

#endif

} // namespace quillo
