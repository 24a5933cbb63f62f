// Work done beside the caller, on another processor than the caller's.
#pragma once

#include <functional>
#include <thread>

namespace quillo::kit {

/// Runs a piece of work on a thread of its own that is kept off the processor the caller runs
/// on when it is made, so that the two run at the same time from the start. (A new thread may
/// otherwise wait on its maker's processor for the rest of the maker's time slice, some
/// milliseconds, and then take turns with it there.) Letting it go waits for the work to end.
/// Only on Linux, and only when the process may run on another processor; otherwise the work
/// is not done at all: use it for work that is done on first use anyway.
class OtherProcessorThread final {
public:
    explicit OtherProcessorThread(const std::function<void()>& work);
    ~OtherProcessorThread();
    OtherProcessorThread(const OtherProcessorThread&) = delete;
    OtherProcessorThread& operator=(const OtherProcessorThread&) = delete;

    /// Whether the work was started.
    bool started() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

} // namespace quillo::kit
