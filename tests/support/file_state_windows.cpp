// A file's index and times through GetFileInformationByHandle(Ex), the clock through
// GetSystemTimeAsFileTime.
#include "support/file_state.h"

#include "guide/wide_path.h"

#include <optional>
#include <windows.h>

namespace quillo::testing {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000; // FILETIME counts 100 ns

/// The file at `path` opened for looking at only, shared with every other user of it.
HANDLE openToLookAt(const std::string& path) {
    // A name that cannot be turned into wide characters gives the same result as a file that
    // cannot be opened, so callers have one failure to check.
    const std::optional<std::wstring> name = widePath(path);
    if (!name) return INVALID_HANDLE_VALUE;
    // Access 0 asks for no reading or writing, just enough to query the file.
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder as well.
    return ::CreateFileW(name->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

std::uint64_t fileIdentity(const std::string& path) {
    const HANDLE file = openToLookAt(path);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    // The result is kept so that the handle is closed on failure too.
    const bool known = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    // The index comes in two halves; widening the high one before the shift keeps its bits.
    return known ? (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow : 0;
}

bool timesBeforeClock(const std::string& path) {
    const HANDLE file = openToLookAt(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILE_BASIC_INFO times{};
    // The basic information is used because it holds the change time, which the older call does
    // not report.
    const bool known = ::GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times);
    ::CloseHandle(file);
    if (!known) return false;
    FILETIME clock{};
    ::GetSystemTimeAsFileTime(&clock);
    // The clock also comes as two halves, and joined they count the same 100 ns ticks as the
    // file's times.
    auto now = static_cast<std::int64_t>((std::uint64_t{clock.dwHighDateTime} << 32) |
                                         clock.dwLowDateTime);
    const std::int64_t modified = times.LastWriteTime.QuadPart;
    const std::int64_t changed = times.ChangeTime.QuadPart;
    // A file system with coarse times leaves no remainder in either stamp. Taking two seconds,
    // 20,000,000 ticks, off the clock allows for the rounding.
    if (modified % kTicksPerSecond == 0 && changed % kTicksPerSecond == 0)
        now -= 2 * kTicksPerSecond;
    return modified < now && changed < now;
}

} // namespace quillo::testing
