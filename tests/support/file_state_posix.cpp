// A file's inode and times through stat(2), the clock through clock_gettime(2).
#include "support/file_state.h"

#include <ctime>
#include <sys/stat.h>

namespace quillo::testing {

namespace {

// Nanoseconds decide only between equal seconds; equal times are not earlier.
bool earlier(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

std::uint64_t fileIdentity(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

bool timesBeforeClock(const std::string& path) {
    struct stat st {};
    std::timespec now{};
    // The coarse clock advances in ticks, like the file stamps; the finer clock could already be
    // ahead of a stamp made now.
    if (::stat(path.c_str(), &st) != 0 || ::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0)
        return false;
    // A stamp of 100 s may stand for 100.9 s, so whole seconds need a wider gap.
    if (st.st_mtim.tv_nsec == 0 && st.st_ctim.tv_nsec == 0) now.tv_sec -= 2;
    return earlier(st.st_mtim, now) && earlier(st.st_ctim, now);
}

} // namespace quillo::testing
