// Turns a request from outside to end (SIGTERM or SIGINT on POSIX; Ctrl+C or Ctrl+Break at the
// console on Windows) into a call on the event loop, so the program can end cleanly.
#pragma once

#include <functional>

namespace quillo::kit {

/// Installs handlers for the system's requests to end that call `handler` from the event loop.
void onTermination(std::function<void()> handler);

} // namespace quillo::kit
