// The viewer's first painted frame on a guide against a bare Qt frame's: a main window with a
// menu bar, a tool bar, an MDI area and a status bar. Both are timed in the same run, from the
// start to the first paint of the frame, and the ratio printed, in two ways:
// - as whole processes (quillo_process_PLATFORM, bare_qt_process_PLATFORM): `quillo GUIDE` and
//   quillo_bare_frame are started many times, interleaved, and timed from just before their
//   start to the first paint they report (the first-paint probe). Off screen always; on X11
//   (xcb) too when a display is there, as under `xvfb-run -a`;
// - inside this one running application (quillo_first_frame, bare_qt_frame), which leaves out
//   what every process pays before its first line: loading and starting Qt.
#include "bare_frame.h"
#include "bench_support.h"
#include "first_paint_run.h"

#include "app/application.h"

#include <QApplication>
#include <QEvent>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

/// Notes the first paint of the widget it watches.
class FirstPaint final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void waitForPaint(QWidget* frame, FirstPaint& paint) {
    while (!paint.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!frame->isVisible()) break;
    }
}

void bareFrame(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow frame;
        FirstPaint paint;
        frame.installEventFilter(&paint);
        quillo::bench::buildBareFrame(frame);
        frame.show();
        waitForPaint(&frame, paint);
    }
}

void quilloFrame(benchmark::State& state, const std::string& guide) {
    for (auto _ : state) {
        quillo::Application app;
        if (!app.start({QString::fromStdString(guide)})) {
            state.SkipWithError("the guide could not be opened");
            return;
        }
        FirstPaint paint;
        app.frame()->installEventFilter(&paint);
        waitForPaint(app.frame(), paint);
        state.PauseTiming();
        app.quitWithoutAsking();
        app.finish();
        state.ResumeTiming();
    }
}

// Each program is started this many times for each set; the median is kept.
constexpr int kProcessRuns = 61;

void processFrame(benchmark::State& state, const std::vector<std::string>& command,
                  const std::string& platform, const std::string& configHome) {
    for (auto _ : state) {
        const auto seconds = quillo::bench::firstPaintSeconds(command, platform, configHome);
        if (!seconds) {
            state.SkipWithError("the program reported no first paint");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

void registerProcess(const std::string& name, const std::vector<std::string>& command,
                     const std::string& platform, const std::string& configHome) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [command, platform, configHome](benchmark::State& s) {
                                     processFrame(s, command, platform, configHome);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kProcessRuns);
}

} // namespace

int main(int argc, char** argv) {
    // --viewer=PATH times another build of the viewer (an older one, say) in the whole-process
    // runs, against the same bare frame.
    std::string viewer = QUILLO_VIEWER;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i > 0 && arg.starts_with("--viewer="))
            viewer = std::string(arg.substr(9));
        else
            args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    // The processes draw on X11 as well when there is a display to draw on.
    std::vector<std::string> platforms{"offscreen"};
    if (qEnvironmentVariableIsSet("DISPLAY")) platforms.emplace_back("xcb");
    // The frames are drawn off screen, with settings of their own (the processes' too).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path config = std::filesystem::temp_directory_path() /
                                         ("quillo-bench-config-" + std::to_string(::getpid()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    // The off-screen platform's notes on window hints would bury the results.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int qtArgc = 1;
    QApplication qapp(qtArgc, argv);
    const int status = quillo::bench::runBenchmarks(
        argc, argv, "quillo_bench_startup", QUILLO_SHARED_GUIDES,
        {{"bare_qt_process_offscreen", "quillo_process_offscreen"},
         {"bare_qt_process_xcb", "quillo_process_xcb"},
         {"bare_qt_frame", "quillo_first_frame"}},
        [&platforms, &config, &viewer](const quillo::bench::Set& set) {
            // One guide a set: the largest real one, or the synthetic one.
            if (set.key == "guides") return;
            // Each set's processes keep settings of their own, as a user who opens the same
            // guide again: after the first start, a start writes nothing.
            const std::string settings = (config / set.key).string();
            for (const std::string& platform : platforms) {
                registerProcess("bare_qt_process_" + platform + "/" + set.key, {QUILLO_BARE_FRAME},
                                platform, settings);
                registerProcess("quillo_process_" + platform + "/" + set.key, {viewer, set.path},
                                platform, settings);
            }
            benchmark::RegisterBenchmark(("bare_qt_frame/" + set.key).c_str(), bareFrame)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            const std::string guide = set.path;
            benchmark::RegisterBenchmark(("quillo_first_frame/" + set.key).c_str(),
                                         [guide](benchmark::State& s) { quilloFrame(s, guide); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        });
    std::filesystem::remove_all(config);
    return status;
}
