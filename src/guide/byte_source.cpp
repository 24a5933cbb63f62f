#include "guide/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillo {

namespace {

class FileSource final : public ByteSource {
public:
    FileSource(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
    ~FileSource() override { ::close(m_fd); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::size_t readAt(std::uint64_t pos, std::span<std::uint8_t> out) const override {
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t r =
                ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(pos + done));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            done += static_cast<std::size_t>(r);
        }
        return done;
    }
    std::uint64_t size() const override { return m_size; }

private:
    int m_fd;
    std::uint64_t m_size;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    std::size_t readAt(std::uint64_t pos, std::span<std::uint8_t> out) const override {
        // An empty span may have a null data(), which memcpy must not be given.
        if (out.empty() || pos >= m_bytes.size()) return 0;
        const std::size_t n = std::min<std::uint64_t>(out.size(), m_bytes.size() - pos);
        std::memcpy(out.data(), m_bytes.data() + pos, n);
        return n;
    }
    std::uint64_t size() const override { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Why open(2) failed, as far as the user is concerned.
OpenError openErrorOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return OpenError::Missing;
    case ENXIO:
    case ENODEV:
        return OpenError::NotRegularFile; // a socket, or a device without a driver
    default:
        // EACCES and EPERM; anything rarer (too many open files, an I/O error) keeps the file
        // from being read just the same.
        return OpenError::NoPermission;
    }
}

} // namespace

OpenedSource openFileSource(const std::string& path) {
    // O_NONBLOCK so that a FIFO at the path cannot block the open; regular files ignore it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return openErrorOf(errno);
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    const int error = errno;
    if (!known || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return known ? OpenError::NotRegularFile : openErrorOf(error);
    }
    return std::make_unique<FileSource>(fd, static_cast<std::uint64_t>(st.st_size));
}

std::unique_ptr<ByteSource> memorySource(std::vector<std::uint8_t> bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace quillo
