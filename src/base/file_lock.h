// An exclusive lock that processes sharing a file take around their read-modify-write.
#pragma once

#include <chrono>
#include <string>

namespace quillo {

/// Holds an exclusive lock on the lock file at `path` from construction to destruction,
/// waiting for it as long as another holder has it. The lock file is created when missing and
/// removed again when the lock ends, so nothing is left beside the file it guards.
///
/// A lock that cannot be had (the folder cannot be written, say) is simply not held:
/// locked() tells, and the caller goes on without it.
class FileLock final {
public:
    explicit FileLock(std::string path);
    /// As FileLock(path), but waits no longer than `wait` while another holder has the lock;
    /// locked() tells whether it was had in time.
    FileLock(std::string path, std::chrono::milliseconds wait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_held; }

private:
    // Takes the lock, waiting until `deadline` at most (time_point::max(): as long as it takes).
    FileLock(std::string path, std::chrono::steady_clock::time_point deadline);

    std::string m_path;
    bool m_held = false;
#ifdef _WIN32
    void* m_file = nullptr; // the lock file's HANDLE
#else
    int m_fd = -1;
#endif
};

} // namespace quillo
