// The viewer's first painted frame on a guide against a bare Qt frame's: a main window with a
// menu bar, a tool bar, an MDI area and a status bar. Both are timed in the same run, from the
// start to the first paint of the frame, and the ratio printed.
#include "bench_support.h"

#include "app/application.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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
        frame.menuBar()->addMenu(QStringLiteral("?"))->addAction(QStringLiteral("Open..."));
        auto* tools = frame.addToolBar(QStringLiteral("Quillo"));
        tools->addAction(QStringLiteral("Open"));
        frame.setCentralWidget(new QMdiArea);
        frame.setStatusBar(new QStatusBar);
        frame.resize(800, 600);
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

} // namespace

int main(int argc, char** argv) {
    // The frames are drawn off screen, with settings of their own.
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
        {{"bare_qt_frame", "quillo_first_frame"}}, [](const quillo::bench::Set& set) {
            // One guide a set: the largest real one, or the synthetic one.
            if (set.key == "guides") return;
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
