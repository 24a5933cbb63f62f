// Files read with POSIX calls: open(2) and pread(2).
#include "guide/byte_source.h"
#include "guide/mapping_guard.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillo {

namespace {

class FileMapping final : public MappedBytes {
public:
    FileMapping(void* data, std::size_t size) : m_data(data), m_size(size) {}
    ~FileMapping() override { ::munmap(m_data, m_size); }
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    Bytes bytes() const override { return {static_cast<const std::uint8_t*>(m_data), m_size}; }
    void release(std::size_t from, std::size_t to) const override {
        to = std::min(to, m_size);
        if (from >= to) return;
        // Whole pages (the mapping starts on one): pages partly inside are dropped too.
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t start = from / page * page;
        const std::size_t end = (to + page - 1) / page * page;
        // Private and never written: the pages dropped are the file's, read again when touched.
        ::madvise(static_cast<std::uint8_t*>(m_data) + start, end - start, MADV_DONTNEED);
    }

private:
    void* m_data;
    std::size_t m_size;
};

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

    std::unique_ptr<MappedBytes> map() const override {
        // A file cut short under its mapping stops the process unless it has said how to end.
        if (!mappedFilesAreGuarded()) return nullptr;
        // No more than the file holds now: a page beyond its end could not be read.
        struct stat st {};
        if (::fstat(m_fd, &st) != 0 || st.st_size <= 0) return nullptr;
        const std::uint64_t now = std::min(m_size, static_cast<std::uint64_t>(st.st_size));
        if (now == 0 || now > std::numeric_limits<std::size_t>::max()) return nullptr;
        const auto size = static_cast<std::size_t>(now);
        // Private and read-only: nothing written through it, and a change to the file by others
        // is no concern of the pages already read.
        void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, m_fd, 0);
        if (data == MAP_FAILED) return nullptr;
        // Read on ahead: a guide's walk and its scans go through most of the file.
        ::madvise(data, size, MADV_WILLNEED);
        return std::make_unique<FileMapping>(data, size);
    }

private:
    int m_fd;
    std::uint64_t m_size;
};

// Why open(2) failed, as far as the user is concerned.
OpenError openErrorOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return OpenError::Missing;
    case ELOOP:
        return OpenError::LinkLoop;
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

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace quillo
