// The lock taken with LockFileEx on a lock file, checked to be the one at the path.
#include "base/file_lock.h"
#include "guide/wide_path.h"

#include <chrono>
#include <utility>
#include <windows.h>

namespace quillo {

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool sameFile(HANDLE held, const std::wstring& path) {
    const HANDLE named = ::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = ::GetFileInformationByHandle(held, &a) &&
                      ::GetFileInformationByHandle(named, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    ::CloseHandle(named);
    return same;
}

/// True when something is at `path`, even one whose deletion is pending.
bool lockFilePresent(const std::wstring& path) {
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = ::GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

// Takes the exclusive lock of the whole of `file`, waiting until `deadline` at most; false when
// it was not had.
bool lockBy(HANDLE file, Clock::time_point deadline) {
    OVERLAPPED whole{};
    if (deadline == Clock::time_point::max())
        return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) != FALSE;
    for (;;) {
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                         MAXDWORD, &whole))
            return true;
        if (::GetLastError() != ERROR_LOCK_VIOLATION || Clock::now() >= deadline) return false;
        ::Sleep(2);
    }
}

} // namespace

FileLock::FileLock(std::string path) : FileLock(std::move(path), Clock::time_point::max()) {}

FileLock::FileLock(std::string path, std::chrono::milliseconds wait)
    : FileLock(std::move(path), Clock::now() + wait) {}

FileLock::FileLock(std::string path, Clock::time_point deadline) : m_path(std::move(path)) {
    const auto name = widePath(m_path);
    if (!name || name->empty()) return;
    // A lock file removed by its holder stays in the way (its deletion pending, opening it
    // denied) until every handle on it is closed: a waiter tries again for a while, as the
    // others close theirs. A lock file that cannot be made where there is none is not had.
    constexpr int kRetries = 5000;
    for (int attempt = 0; attempt <= kRetries; ++attempt) {
        const HANDLE file = ::CreateFileW(
            name->c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (::GetLastError() != ERROR_ACCESS_DENIED || !lockFilePresent(*name) ||
                Clock::now() >= deadline)
                return;
            ::Sleep(1);
            continue;
        }
        if (!lockBy(file, deadline)) {
            ::CloseHandle(file);
            return;
        }
        // The holder before us removes the lock file before it lets go: a lock on a file
        // that is no longer the one at the path guards nothing, so take the one there now.
        if (sameFile(file, *name)) {
            m_file = file;
            m_held = true;
            return;
        }
        ::CloseHandle(file);
    }
}

FileLock::~FileLock() {
    if (!m_held) return;
    // Removed while still held, so that no one can lock this file after us and believe it
    // excludes the next one who creates the path afresh.
    if (const auto name = widePath(m_path)) ::DeleteFileW(name->c_str());
    ::CloseHandle(m_file);
}

} // namespace quillo
