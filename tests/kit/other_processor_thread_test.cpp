// Work done on another processor than its maker's: it runs there, letting it go waits for it,
// and nothing runs when no other processor may. The system's fonts read that way while the
// first frame is built give the fonts and measures of a list read on first use.
#include "kit/fonts.h"
#include "kit/other_processor_thread.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

using namespace quillo::kit;

namespace {

constexpr std::string_view kFactsOption = "--font-facts";

/// What texts depend on, for a table of fonts, one line each, and the list of families.
QString fontFacts() {
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont italic = QApplication::font();
    italic.setItalic(true);
    QFont large = QApplication::font();
    large.setPixelSize(31);
    const struct {
        const char* name;
        QFont font;
    } fonts[] = {
        {"application", QApplication::font()},
        {"bold", bold},
        {"italic", italic},
        {"large", large},
        {"fixed", QFontDatabase::systemFont(QFontDatabase::FixedFont)},
        {"title", QFontDatabase::systemFont(QFontDatabase::TitleFont)},
        {"stored face", makeFont(QStringLiteral("Courier New"), 8, 16)},
        {"monospace", QFont(QStringLiteral("Monospace"), 12)},
        {"serif", QFont(QStringLiteral("Serif"), 10)},
    };
    QString facts;
    for (const auto& [name, font] : fonts) {
        const QFontInfo info(font);
        const QFontMetrics metrics(font);
        facts +=
            QStringLiteral("%1: %2 %3 %4px fixed=%5 height=%6 ascent=%7 average=%8 "
                           "advance=%9\n")
                .arg(QString::fromLatin1(name), info.family(), info.styleName())
                .arg(info.pixelSize())
                .arg(info.fixedPitch())
                .arg(metrics.height())
                .arg(metrics.ascent())
                .arg(metrics.averageCharWidth())
                .arg(metrics.horizontalAdvance(QStringLiteral(" 00:00:00 Quillo \u00C4\u00D6 ")));
    }
    facts += QStringLiteral("families: %1\n").arg(QFontDatabase::families().join(u'|'));
    return facts;
}

/// The output of this test run as a process of its own that reads the fonts on first use or,
/// with `aside`, on another processor beside its first measures: "started 0|1", then the facts.
QString factsOfProcess(bool aside) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kFactsOption.data(), qsizetype(kFactsOption.size())),
                 aside ? QStringLiteral("aside") : QStringLiteral("first-use")});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) return {};
    return QString::fromUtf8(child.readAllStandardOutput());
}

#ifdef __linux__
/// The processors this thread may run on.
cpu_set_t allowedProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) CPU_ZERO(&allowed);
    return allowed;
}
#endif

} // namespace

class OtherProcessorThreadTest : public QObject {
    Q_OBJECT

private slots:
    void lettingGoWaitsForTheWorkWhichRunsOnlyBesideAnotherProcessor_data() {
        QTest::addColumn<bool>("oneProcessor");
        QTest::newRow("every processor") << false;
        QTest::newRow("one processor") << true;
    }
    void lettingGoWaitsForTheWorkWhichRunsOnlyBesideAnotherProcessor() {
#ifdef __linux__
        QFETCH(bool, oneProcessor);
        const cpu_set_t allowed = allowedProcessors();
        if (CPU_COUNT(&allowed) < 2) QSKIP("this test may run on one processor only");
        if (oneProcessor) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(static_cast<unsigned>(::sched_getcpu()), &one);
            QCOMPARE(::sched_setaffinity(0, sizeof one, &one), 0);
        }
        std::atomic<bool> done = false;
        bool started = false;
        {
            const OtherProcessorThread thread([&done] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                done = true;
            });
            started = thread.started();
        }
        if (oneProcessor) QCOMPARE(::sched_setaffinity(0, sizeof allowed, &allowed), 0);
        QCOMPARE(started, !oneProcessor);
        QCOMPARE(done.load(), !oneProcessor);
#else
        QSKIP("the work is done on first use on this system");
#endif
    }

    void runsOnAnotherProcessorThanItsMakersFromTheStart() {
#ifdef __linux__
        const cpu_set_t allowed = allowedProcessors();
        if (CPU_COUNT(&allowed) < 2) QSKIP("this test may run on one processor only");
        int compared = 0;
        for (int i = 0; i < 20; ++i) {
            std::atomic<int> ranOn = -1;
            const int before = ::sched_getcpu();
            int after = -1;
            {
                const OtherProcessorThread thread([&ranOn] { ranOn = ::sched_getcpu(); });
                after = ::sched_getcpu();
            }
            // The maker moved meanwhile: where it was when the thread was made is not known.
            if (before != after) continue;
            ++compared;
            QVERIFY(ranOn.load() >= 0);
            QVERIFY2(ranOn.load() != before, qPrintable(QString::number(before)));
        }
        QVERIFY(compared > 0);
#else
        QSKIP("the work is done on first use on this system");
#endif
    }

    void fontsReadAsideGiveTheFontsAndMeasuresOfFirstUse() {
        const QString firstUse = factsOfProcess(false);
        const QString aside = factsOfProcess(true);
        QVERIFY2(firstUse.startsWith(QStringLiteral("started 0\n")), qPrintable(firstUse));
        QVERIFY2(firstUse.count(u'\n') > 9, qPrintable(firstUse));
#ifdef __linux__
        const cpu_set_t allowed = allowedProcessors();
        if (CPU_COUNT(&allowed) > 1)
            QVERIFY2(aside.startsWith(QStringLiteral("started 1\n")), qPrintable(aside));
#endif
        QCOMPARE(aside.mid(aside.indexOf(u'\n')), firstUse.mid(firstUse.indexOf(u'\n')));
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && argv[1] == kFactsOption) {
        QApplication app(argc, argv);
        std::optional<OtherProcessorThread> fontsRead;
        if (std::string_view(argv[2]) == "aside") fontsRead.emplace(readSystemFonts);
        std::printf("started %d\n", fontsRead && fontsRead->started() ? 1 : 0);
        std::fputs(fontFacts().toUtf8().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    OtherProcessorThreadTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "other_processor_thread_test.moc"
