// Files read with the Win32 API: CreateFileW, and ReadFile at the offsets an OVERLAPPED names.
#include "guide/byte_source.h"
#include "guide/wide_path.h"

#include <algorithm>
#include <windows.h>

namespace quillo {

namespace {

class FileSource final : public ByteSource {
public:
    FileSource(HANDLE file, std::uint64_t size) : m_file(file), m_size(size) {}
    ~FileSource() override { ::CloseHandle(m_file); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::size_t readAt(std::uint64_t pos, std::span<std::uint8_t> out) const override {
        // ReadFile takes a DWORD count: large reads go in pieces.
        constexpr std::size_t kMaxPiece = 1u << 30;
        std::size_t done = 0;
        while (done < out.size()) {
            const std::uint64_t at = pos + done;
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
            where.OffsetHigh = static_cast<DWORD>(at >> 32);
            const auto piece = static_cast<DWORD>(std::min(out.size() - done, kMaxPiece));
            DWORD got = 0;
            // Past the end ReadFile fails with ERROR_HANDLE_EOF: that is a read of 0 bytes.
            if (!::ReadFile(m_file, out.data() + done, piece, &got, &where) || got == 0) break;
            done += got;
        }
        return done;
    }
    std::uint64_t size() const override { return m_size; }

private:
    HANDLE m_file;
    std::uint64_t m_size;
};

// Why CreateFileW failed, as far as the user is concerned.
OpenError openErrorOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return OpenError::Missing;
    default:
        // ERROR_ACCESS_DENIED, and a file another program holds without sharing it
        // (ERROR_SHARING_VIOLATION): either way it may not be read.
        return OpenError::NoPermission;
    }
}

// A handle opened with FILE_FLAG_BACKUP_SEMANTICS may be a folder; devices and pipes are not
// disk files.
bool isRegularFile(HANDLE file) {
    if (::GetFileType(file) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

OpenedSource openFileSource(const std::string& path) {
    const std::optional<std::wstring> name = widePath(path);
    if (!name || name->empty()) return OpenError::Missing;
    // Every sharing mode, so that other programs may read, write, rename or delete the guide
    // while it is open here; FILE_FLAG_BACKUP_SEMANTICS lets a folder open, to be told apart
    // from a file that may not be read.
    const HANDLE file = ::CreateFileW(name->c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return openErrorOf(::GetLastError());
    if (!isRegularFile(file)) {
        ::CloseHandle(file);
        return OpenError::NotRegularFile;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        return openErrorOf(error);
    }
    return std::make_unique<FileSource>(file, static_cast<std::uint64_t>(size.QuadPart));
}

bool fileExists(const std::string& path) {
    const std::optional<std::wstring> name = widePath(path);
    if (!name || name->empty()) return false;
    // Follows a link to its file, as stat(2) does: opening it asks for no access at all.
    const HANDLE file =
        ::CreateFileW(name->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool regular = isRegularFile(file);
    ::CloseHandle(file);
    return regular;
}

} // namespace quillo
