// An exclusive lock that processes sharing a file take around their read-modify-write.
#pragma once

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
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_held; }

private:
    std::string m_path;
    bool m_held = false;
#ifdef _WIN32
    void* m_file = nullptr; // the lock file's HANDLE
#else
    int m_fd = -1;
#endif
};

} // namespace quillo
