// Turns SIGTERM and SIGINT into a call on the event loop, so the program can end cleanly.
#pragma once

#include <functional>

namespace quillo::kit {

/// Installs handlers for SIGTERM and SIGINT that call `handler` from the event loop.
void onTermination(std::function<void()> handler);

} // namespace quillo::kit
