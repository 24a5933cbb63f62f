// The system's fonts read on another processor while the first frame is being built.
#pragma once

#include <thread>

namespace quillo::kit {

/// Reads the list of the system's fonts (Qt's font database) on a thread of its own, on another
/// processor than the caller's, while the caller goes on building its first frame; the first
/// text measured or drawn waits for the list to be complete and then finds it there. The fonts
/// chosen and every measure are the same as when the list is read on first use. Make it once
/// the QGuiApplication is made, and let it go before that ends: letting it go waits for the
/// thread. Only on Linux, when the process may run on more than one processor; otherwise it
/// does nothing and the list is read on first use.
class BackgroundFontLoad final {
public:
    BackgroundFontLoad();
    ~BackgroundFontLoad();
    BackgroundFontLoad(const BackgroundFontLoad&) = delete;
    BackgroundFontLoad& operator=(const BackgroundFontLoad&) = delete;

    /// Whether the list is read on a thread of its own.
    bool started() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

} // namespace quillo::kit
