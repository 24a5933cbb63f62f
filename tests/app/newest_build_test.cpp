// Numbered builds in the background: only the newest one's result is handed on, a replaced build
// is asked to stop, and nothing is handed on once the owner is gone.
#include "app/newest_build.h"

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

using namespace quillo;

class NewestBuildTest : public QObject {
    Q_OBJECT

private slots:
    void theNewestBuildWinsAndTheOlderIsStopped() {
        QObject owner;
        std::vector<int> handed;
        NewestBuild<int> builds(&owner, [&](int result) { handed.push_back(result); });
        std::latch firstRunning(1);
        std::atomic<bool> firstSawStop = false;
        // The first build ends only when it is asked to stop: by the second's start.
        builds.start([&](std::stop_token stop) {
            firstRunning.count_down();
            while (!stop.stop_requested())
                std::this_thread::yield();
            firstSawStop = true;
            return 1;
        });
        firstRunning.wait();
        QVERIFY(builds.isRunning());
        builds.start([](std::stop_token) { return 2; });
        QCOMPARE(builds.started(), 2u);
        QTRY_VERIFY_WITH_TIMEOUT(!builds.isRunning(), 60000);
        QVERIFY(firstSawStop);
        // Whatever the first built came too late to count.
        QCoreApplication::processEvents();
        QCOMPARE(handed, std::vector<int>{2});
    }

    void aResultThatComesAfterTheOwnerIsGoneIsDropped() {
        std::vector<int> handed;
        std::atomic<bool> ended = false;
        {
            QObject owner;
            NewestBuild<int> builds(&owner, [&](int result) { handed.push_back(result); });
            builds.start([&](std::stop_token) {
                ended = true;
                return 3;
            });
            // No event is let through while it runs: the owner is gone before the event loop
            // could hand the result on.
            while (!ended)
                std::this_thread::yield();
        }
        QCoreApplication::processEvents();
        QVERIFY(handed.empty());
    }
};

QTEST_GUILESS_MAIN(NewestBuildTest)
#include "newest_build_test.moc"
