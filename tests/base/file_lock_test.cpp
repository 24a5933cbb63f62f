// The lock processes take in turn: one holder at a time, a wait bounded when asked, and the
// lock let go with its holder.
#include "base/file_lock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using quillo::FileLock;

TEST(FileLock, OneHolderAtATimeAndABoundedWait) {
    const quillo::testing::TempDir dir;
    const std::string path = dir.path("quillo.lock");
    auto first = std::make_unique<FileLock>(path, 0ms);
    ASSERT_TRUE(first->locked());
    EXPECT_TRUE(std::filesystem::exists(path));

    EXPECT_FALSE(FileLock(path, 0ms).locked());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FileLock(path, 60ms).locked());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);

    first.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(FileLock(path, 0ms).locked());
}

TEST(FileLock, AWaiterTakesTheLockOnceLetGo) {
    const quillo::testing::TempDir dir;
    const std::string path = dir.path("quillo.lock");
    for (const bool bounded : {true, false}) {
        SCOPED_TRACE(bounded ? "bounded wait" : "unbounded wait");
        auto holder = std::make_unique<FileLock>(path);
        ASSERT_TRUE(holder->locked());
        std::atomic<bool> letGo = false;
        std::thread release([&holder, &letGo] {
            std::this_thread::sleep_for(50ms);
            // Said before the lock is let go, so a waiter that has it sees it said.
            letGo = true;
            holder.reset();
        });
        const bool taken = bounded ? FileLock(path, 60s).locked() : FileLock(path).locked();
        const bool tookItAfterItWasLetGo = letGo;
        release.join();
        EXPECT_TRUE(taken);
        EXPECT_TRUE(tookItAfterItWasLetGo);
    }
}

TEST(FileLock, NoLockWhereNoFileCanBeMade) {
    const quillo::testing::TempDir dir;
    EXPECT_FALSE(FileLock(dir.path("missing/quillo.lock"), 0ms).locked());
    EXPECT_FALSE(FileLock(dir.path("missing/quillo.lock")).locked());
}

} // namespace
