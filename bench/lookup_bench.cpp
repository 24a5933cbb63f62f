// A look-up from the command line answered by the running Quillo against a fresh Quillo doing
// the same look-up: the time from starting `quillo GUIDE TEXT` or `quillo --lookup WORD` to the
// first paint of the window that shows the hit, many runs of each in the same run, their medians
// and the ratio of the two. The running Quillo answers in a new window when no window shows the
// hit's entry, and in the window that shows it when one does: both are timed.
//
//   cmake --build build --target quillo_bench_lookup quillo && build/bench/quillo_bench_lookup
//   build/bench/quillo_bench_lookup --runs=40
#include "app/look_up.h"
#include "app/paint_stamps.h"
#include "guide-writer/guide_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using quillo::testing::GuideWriter;
using quillo::testing::Link;
using quillo::testing::MenuSpec;
using quillo::testing::Target;

constexpr const char* kWord = "LOOKUPWORD";
// A start that shows nothing within this time has failed.
constexpr qint64 kGiveUpUs = 30'000'000;

qint64 nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

/// The word looked up in list `list`.
std::string wordOf(int list) {
    return std::string(kWord) + std::to_string(list);
}

/// A guide of `lists` lists of 200 lines each, reached from one menu; list k holds wordOf(k)
/// near its end.
bool writeGuide(const QString& path, int lists) {
    GuideWriter writer;
    writer.title = "Look-up benchmark";
    const int text = writer.addLong({"the entry of a line", "and that, line two"});
    MenuSpec menu{"&Functions", {}, {}, {}};
    for (int k = 0; k < lists; ++k) {
        std::vector<Link> lines;
        for (int i = 0; i < 200; ++i) {
            const std::string name = i == 180 ? wordOf(k) : "ITEM" + std::to_string(i);
            lines.push_back({name + "  the entry of " + name, Target::to(text)});
        }
        menu.items.push_back({"List " + std::to_string(k), Target::to(writer.addShort(lines))});
    }
    writer.addMenu(std::move(menu));
    return writer.save(path.toStdString());
}

/// The stamps written so far.
std::vector<qint64> stamps(const QString& file) {
    QFile in(file);
    std::vector<qint64> out;
    if (!in.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : in.readAll().split('\n'))
        if (!line.isEmpty()) out.push_back(line.toLongLong());
    return out;
}

/// Waits until `file` holds more than `before` stamps; the last, or nothing after kGiveUpUs.
std::optional<qint64> nextStamp(const QString& file, std::size_t before, qint64 started) {
    while (nowUs() - started < kGiveUpUs) {
        const std::vector<qint64> now = stamps(file);
        if (now.size() > before) return now.back();
        QThread::usleep(200);
    }
    return std::nullopt;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Bench {
    QString program;
    QString stampFile;
    QProcessEnvironment environment;
    QString folder;

    QProcess* start(const QStringList& args) const {
        auto* process = new QProcess;
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(folder);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, args);
        return process;
    }

    /// Milliseconds from starting a fresh Quillo with `args` to its hit painted.
    std::optional<double> fresh(const QStringList& args) const {
        const std::size_t before = stamps(stampFile).size();
        const qint64 started = nowUs();
        QProcess* process = start(QStringList{"--new-instance"} + args);
        const auto painted = nextStamp(stampFile, before, started);
        process->terminate();
        process->waitForFinished(10000);
        delete process;
        if (!painted) return std::nullopt;
        return double(*painted - started) / 1000.0;
    }

    /// Milliseconds from starting `quillo args` to the running Quillo's hit painted; in
    /// `callerMs`, to the caller's end.
    std::optional<double> handedOver(const QStringList& args, double& callerMs) const {
        const std::size_t before = stamps(stampFile).size();
        const qint64 started = nowUs();
        QProcess* process = start(args);
        const bool ended = process->waitForFinished(10000) && process->exitCode() == 0;
        callerMs = double(nowUs() - started) / 1000.0;
        delete process;
        const auto painted = nextStamp(stampFile, before, started);
        if (!ended || !painted) return std::nullopt;
        return double(*painted - started) / 1000.0;
    }
};

/// The arguments of one look-up of `word`: `quillo GUIDE TEXT` or `quillo --lookup WORD`.
using LookUpForm = QStringList (*)(const QString& word);

QStringList guideAndText(const QString& word) {
    return {"bench.ng", word};
}

QStringList lookUpOption(const QString& word) {
    return {"--lookup", word, "--guide", "bench.ng"};
}

/// Times `runs` look-ups both ways, alternating: run i looks up `words(i)`. Prints the medians
/// and the ratio.
template <typename Words>
bool compare(const Bench& bench, const QString& label, LookUpForm form, Words words, int runs) {
    std::vector<double> fresh, handed, caller;
    for (int i = 0; i < runs; ++i) {
        const QStringList args = form(QString::fromStdString(words(i)));
        const auto a = bench.fresh(args);
        double callerMs = 0;
        const auto b = bench.handedOver(args, callerMs);
        if (!a || !b) {
            std::fprintf(stderr, "%s: no hit was shown\n", qPrintable(label));
            return false;
        }
        fresh.push_back(*a);
        handed.push_back(*b);
        caller.push_back(callerMs);
    }
    const double freshMs = median(fresh), handedMs = median(handed);
    std::printf("%-44s fresh %6.2f ms  running %6.2f ms (its caller ends at %5.2f ms)"
                "  ratio %.3f (goal < 0.25)\n",
                qPrintable(label), freshMs, handedMs, median(caller), handedMs / freshMs);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 20;
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        if (arg.startsWith("--runs=")) {
            runs = std::max(1, arg.mid(7).toInt());
        } else {
            std::fprintf(stderr, "usage: quillo_bench_lookup [--runs=N]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("runtime");
    QFile::setPermissions(dir.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString guide = dir.path() + "/bench.ng";
    // Lists 0 and 1 are kept open in the running Quillo; every other look-up opens one of its
    // own.
    constexpr int kOpenLists = 2;
    if (!writeGuide(guide, kOpenLists + 2 * runs)) return 1;

    Bench bench;
    bench.program = QUILLO_BIN;
    bench.folder = dir.path();
    bench.stampFile = dir.path() + "/stamps";
    bench.environment = QProcessEnvironment::systemEnvironment();
    bench.environment.insert("QT_QPA_PLATFORM", "offscreen");
    bench.environment.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    bench.environment.insert("XDG_RUNTIME_DIR", dir.path() + "/runtime");
    bench.environment.insert(quillo::kPaintStampsVariable, bench.stampFile);
    // The off-screen platform's notes would bury the results.
    bench.environment.insert("QT_LOGGING_RULES", "*.debug=false;qt.qpa.*=false");

    // The running Quillo, on the guide.
    QProcess* running = bench.start({"bench.ng"});
    const qint64 started = nowUs();
    while (!QFileInfo::exists(dir.path() + "/config/quillo/QUILLO.INI") ||
           QDir(dir.path() + "/runtime/quillo").entryList(QDir::System).isEmpty()) {
        if (nowUs() - started > kGiveUpUs) {
            std::fprintf(stderr, "the running Quillo did not start\n");
            return 1;
        }
        QThread::msleep(5);
    }
    QThread::msleep(300);

    std::printf("%d runs each, to the hit's window painted\n", runs);
    const auto newList = [](int offset) {
        return [offset](int i) { return wordOf(kOpenLists + offset + i); };
    };
    const auto openList = [](int i) { return wordOf(i % kOpenLists); };
    bool ok = compare(bench, "quillo GUIDE TEXT, in a new window", guideAndText, newList(0), runs);
    ok = compare(bench, "quillo --lookup WORD, in a new window", lookUpOption, newList(runs),
                 runs) &&
         ok;
    // The open lists' windows, brought forward in turn.
    double callerMs = 0;
    for (int k = 0; k < kOpenLists; ++k)
        ok = bench.handedOver(lookUpOption(QString::fromStdString(wordOf(k))), callerMs) && ok;
    ok = compare(bench, "quillo GUIDE TEXT, in the window showing it", guideAndText, openList,
                 runs) &&
         ok;
    ok = compare(bench, "quillo --lookup WORD, in the window showing it", lookUpOption, openList,
                 runs) &&
         ok;

    running->terminate();
    running->waitForFinished(10000);
    delete running;
    return ok ? 0 : 1;
}
