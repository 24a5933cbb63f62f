// The settings file through the Win32 API: CreateFileW, ReadFile, WriteFile and MoveFileExW.
#include "guide/wide_path.h"
#include "settings/ini_file.h"
#include "settings/stored_file.h"

#include <cstdlib>
#include <random>
#include <utility>
#include <windows.h>

namespace quillo {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::int64_t kTicksPerSecond = 10'000'000; // FILETIME counts 100 ns

std::int64_t ticks(LARGE_INTEGER time) {
    return time.QuadPart;
}

std::optional<FileStamp> stampOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (!::GetFileInformationByHandle(file, &info) ||
        !::GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times))
        return std::nullopt;
    return FileStamp{info.dwVolumeSerialNumber,
                     (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                     (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
                     ticks(times.LastWriteTime), ticks(times.ChangeTime)};
}

bool isRegularFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool writeAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, piece, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

/// Moves the file at `from` over the one at `to`. A file that someone is reading at the moment
/// cannot be replaced (access denied, even when shared for deleting): readers hold it only
/// briefly, so the move is tried again for a while before it fails.
bool moveOver(const std::wstring& from, const std::wstring& to) {
    constexpr ULONGLONG kPatienceMs = 1000;
    const ULONGLONG deadline = ::GetTickCount64() + kPatienceMs;
    for (;;) {
        if (::MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
            ::GetTickCount64() >= deadline)
            return false;
        ::Sleep(1);
    }
}

} // namespace

StampLook stampAt(const std::string& path) {
    const auto name = widePath(path);
    if (!name || name->empty()) return {std::nullopt, true};
    const HANDLE file = ::CreateFileW(name->c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {std::nullopt, isMissing(::GetLastError())};
    StampLook look{stampOf(file), true};
    look.known = look.stamp.has_value();
    ::CloseHandle(file);
    return look;
}

// NTFS stamps a change with the system time, to 100 ns; FAT keeps two seconds.
bool settled(const FileStamp& stamp) {
    FILETIME clock{};
    ::GetSystemTimeAsFileTime(&clock);
    std::int64_t now = static_cast<std::int64_t>((std::uint64_t{clock.dwHighDateTime} << 32) |
                                                 clock.dwLowDateTime);
    if (stamp.modified % kTicksPerSecond == 0 && stamp.changed % kTicksPerSecond == 0)
        now -= 2 * kTicksPerSecond;
    return stamp.modified < now && stamp.changed < now;
}

FileRead readStoredFile(const std::string& path) {
    const auto name = widePath(path);
    if (!name || name->empty()) return {std::string(), {}};
    const HANDLE file = ::CreateFileW(name->c_str(), GENERIC_READ, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {isMissing(::GetLastError()) ? std::optional<std::string>("") : std::nullopt, {}};
    FileRead result;
    if (isRegularFile(file)) {
        // Stamped before reading: a change while the bytes are read shows at the next look.
        result.stamp = stampOf(file);
        std::string read;
        char buffer[65536];
        for (;;) {
            DWORD n = 0;
            if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) break;
            if (n == 0) {
                result.bytes = std::move(read);
                break;
            }
            read.append(buffer, n);
        }
    }
    ::CloseHandle(file);
    return result;
}

std::optional<FileStamp> replaceStoredFile(const std::filesystem::path& target,
                                           const std::string& bytes) {
    const std::wstring to = target.wstring();
    // No mkstemp: a random name, taken only when creating the file makes it ours.
    std::random_device seed;
    std::mt19937_64 names(seed());
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = to + L"." + std::to_wstring(names() % 1000000u);
        // Shared for deleting, so that the file can be moved over the target while open here.
        file = ::CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll,
                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const bool ok = writeAll(file, bytes) && ::FlushFileBuffers(file);
    if (ok && moveOver(temp, to)) {
        // Stamped after the move, which changes the file's times as well.
        const std::optional<FileStamp> stamp = stampOf(file);
        ::CloseHandle(file);
        return stamp;
    }
    ::CloseHandle(file);
    ::DeleteFileW(temp.c_str());
    return std::nullopt;
}

std::string accountSettingsBase() {
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    if (!appData || !*appData) return {};
    return utf8Path(appData).value_or(std::string());
}

std::string settingsFilePath() {
    std::string base = accountSettingsBase();
    if (base.empty()) base = ".";
    while (base.ends_with('\\') || base.ends_with('/'))
        base.pop_back();
    return base + "\\quillo\\QUILLO.INI";
}

} // namespace quillo
