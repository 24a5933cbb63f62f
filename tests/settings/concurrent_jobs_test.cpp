// The jobs the concurrent-write tests start together are all let go, every time, and their
// failures are told.
#include "concurrent_jobs.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace quillo::testing {
namespace {

TEST(ConcurrentJobs, LetsEveryJobGoAndTellsWhetherAnyThrew) {
    const auto ends = [] {};
    const auto throws = [] { throw std::runtime_error("job failed"); };
    const struct {
        const char* what;
        std::vector<std::function<void()>> jobs;
        bool succeeded;
    } cases[] = {
        {"two that end", {ends, ends}, true},
        {"three that end", {ends, ends, ends}, true},
        {"one of two throws", {ends, throws}, false},
        {"none", {}, false},
    };
    // Started again and again: a job that is not let go stalls the round, and so the test.
    constexpr int kRounds = 200;
    for (const auto& c : cases)
        for (int round = 0; round < kRounds; ++round)
            ASSERT_EQ(ConcurrentJobs(c.jobs).succeeded(), c.succeeded)
                << c.what << ", round " << round;
}

} // namespace
} // namespace quillo::testing
