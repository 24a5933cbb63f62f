// The lock two starting Quillos take in turn: one holder at a time, a bounded wait, and the lock
// let go with its holder.
#include "kit/file_lock.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <thread>

using namespace quillo::kit;

// Sets two FileLock objects on one path against each other inside a single process, each test in
// its own temporary folder. A lock is let go by destroying its holder, so the holders sit in a
// unique_ptr that is reset at a chosen moment. tryLock() gets 0 for an immediate answer, or the
// milliseconds it may wait.
class FileLockTest final : public QObject {
    Q_OBJECT

private slots:
    void oneHolderAtATime() {
        QTemporaryDir dir;
        const QString path = dir.filePath("quillo.lock");
        auto first = std::make_unique<FileLock>(path);
        QVERIFY(first->tryLock(0));
        QVERIFY(QFileInfo::exists(path));

        FileLock second(path);
        QVERIFY(!second.tryLock(0));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!second.tryLock(60));
        QVERIFY(clock.elapsed() >= 60);

        first.reset();
        QVERIFY(second.tryLock(0));
        // The file stays for the next start.
        QVERIFY(QFileInfo::exists(path));
    }

    void aWaiterTakesTheLockOnceLetGo() {
        QTemporaryDir dir;
        const QString path = dir.filePath("quillo.lock");
        auto holder = std::make_unique<FileLock>(path);
        QVERIFY(holder->tryLock(0));
        std::thread release([&holder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            holder.reset();
        });
        FileLock waiter(path);
        QElapsedTimer clock;
        clock.start();
        const bool taken = waiter.tryLock(10000);
        const qint64 waited = clock.elapsed();
        // Joined before the checks: a failing QVERIFY returns at once, and destroying a joinable
        // std::thread ends the process.
        release.join();
        QVERIFY(taken);
        // The clock starts after the thread, so slightly under 50 ms may be measured.
        QVERIFY2(waited >= 40 && waited < 5000, qPrintable(QString::number(waited)));
    }

    void noLockWhereNoFileCanBeMade() {
        QTemporaryDir dir;
        FileLock lock(dir.filePath("missing/quillo.lock"));
        QVERIFY(!lock.tryLock(0));
    }
};

QTEST_GUILESS_MAIN(FileLockTest)
#include "file_lock_test.moc"
