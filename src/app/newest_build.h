// Numbered builds in the background, of which the newest wins.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace quillo {

/// Builds a T on a worker thread at each start(); a build under way is asked to stop and its
/// result dropped, so that only the newest build's result is handed on, on the thread of
/// `context` (which must run an event loop). A stopped build's thread is joined once it has
/// ended, never waited for at a start.
template <typename T> class NewestBuild final {
public:
    using Done = std::function<void(T)>;

    /// Hands each newest result to `done`, through the event loop of `context`, which must
    /// outlive this object.
    NewestBuild(QObject* context, Done done) : m_context(context), m_done(std::move(done)) {}
    /// Stops every build and waits for its thread to end.
    ~NewestBuild() {
        for (const auto& run : m_runs)
            run->thread.request_stop();
        // The jthreads join as they are released.
        m_runs.clear();
    }
    NewestBuild(const NewestBuild&) = delete;
    NewestBuild& operator=(const NewestBuild&) = delete;

    /// Runs `build(stop_token)` on a worker thread, in place of the build under way.
    template <typename Build> void start(Build build) {
        releaseEnded();
        if (!m_runs.empty()) m_runs.back()->thread.request_stop();
        const unsigned number = ++m_started;
        m_running = number;
        auto run = std::make_unique<Run>();
        std::atomic<bool>& ended = run->ended;
        run->thread =
            std::jthread([this, number, &ended, build = std::move(build)](std::stop_token stop) {
                T result = build(stop);
                if (!stop.stop_requested())
                    QMetaObject::invokeMethod(
                        m_context,
                        [this, number, result = std::move(result)]() mutable {
                            finish(number, std::move(result));
                        },
                        Qt::QueuedConnection);
                ended = true;
            });
        m_runs.push_back(std::move(run));
    }

    /// True from start() until the newest build's result has been handed on.
    bool isRunning() const { return m_running != 0; }
    /// How many builds were started.
    unsigned started() const { return m_started; }

private:
    struct Run {
        std::atomic<bool> ended = false;
        std::jthread thread;
    };

    void finish(unsigned number, T result) {
        if (number != m_running) return;
        m_running = 0;
        releaseEnded();
        m_done(std::move(result));
    }
    void releaseEnded() {
        std::erase_if(m_runs, [](const std::unique_ptr<Run>& run) { return run->ended.load(); });
    }

    QObject* m_context;
    Done m_done;
    unsigned m_started = 0;
    unsigned m_running = 0;                   // the number of the build under way, 0 when none is
    std::vector<std::unique_ptr<Run>> m_runs; // the newest last
};

} // namespace quillo
