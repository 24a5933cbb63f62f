#include "settings/ini_file.h"

#include "settings/file_lock.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quillo {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBlanks = " \t";

std::string_view trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

/// A name the file can hold so that it reads back as the same name.
bool usableName(std::string_view name, bool isKey) {
    if (name.empty() || name.find_first_of("\r\n") != std::string_view::npos) return false;
    if (!isKey) return name.find(']') == std::string_view::npos;
    return name.find('=') == std::string_view::npos && name[0] != '[' && name[0] != ';';
}

bool usableNames(std::string_view section, std::string_view key) {
    return usableName(section, false) && usableName(key, true);
}

/// A value is one line of the file: anything from the first line break on is dropped.
std::string_view oneLine(std::string_view value) {
    return value.substr(0, value.find_first_of("\r\n"));
}

std::string cut(std::string_view value) {
    return std::string(value.substr(0, kMaxIniValueLength));
}

std::string logicalText(bool value) {
    return value ? ".T." : ".F.";
}

/// What tells one state of a file from another without reading it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::timespec modified{};
    std::timespec changed{};

    bool operator==(const FileStamp& other) const {
        const auto same = [](const std::timespec& a, const std::timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

FileStamp stampOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool earlier(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

/// True when any later change of the file will show in its stamp. The kernel stamps a change
/// with its coarse clock (or a finer one, never earlier), so a file whose times lie before
/// that clock now cannot change again and keep them. File systems that keep whole seconds
/// (nanoseconds 0; FAT keeps two) can give a later change the same times for a while longer.
bool settled(const FileStamp& stamp) {
    std::timespec now{};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return false;
    if (stamp.modified.tv_nsec == 0 && stamp.changed.tv_nsec == 0) now.tv_sec -= 2;
    return earlier(stamp.modified, now) && earlier(stamp.changed, now);
}

/// The file as read: its bytes (empty when there is no file), or nothing when there is one that
/// cannot be read or is no regular file (a folder, a pipe that would block); and the stamp of
/// the file that was read.
struct FileRead {
    std::optional<std::string> bytes;
    std::optional<FileStamp> stamp;
};

FileRead readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {errno == ENOENT ? std::optional<std::string>("") : std::nullopt, {}};
    FileRead result;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Stamped before reading: a change while the bytes are read shows at the next look.
        result.stamp = stampOf(st);
        std::string read;
        read.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) result.bytes = std::move(read);
            if (n <= 0) break;
            read.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return result;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// The file a write replaces: renaming over a symbolic link would replace the link, so a write
/// goes where it leads.
fs::path writtenPath(const std::string& path) {
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = std::move(resolved);
    }
    return target;
}

/// Replaces the file at `target` with `bytes` through a temporary file renamed over it, so
/// that readers see either the old or the new file. Gives the stamp of the new file; failures
/// leave the old file as it was and give nothing.
std::optional<FileStamp> replaceFile(const fs::path& target, const std::string& bytes) {
    std::string temp = (target.parent_path() / (target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    bool ok = true;
    if (::stat(target.c_str(), &st) == 0) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
        // Stamped after the rename, which changes the file's times as well.
        std::optional<FileStamp> stamp;
        if (::fstat(fd, &st) == 0) stamp = stampOf(st);
        ::close(fd);
        return stamp;
    }
    ::close(fd);
    ::unlink(temp.c_str());
    return std::nullopt;
}

} // namespace

/// The file as last parsed, and whether an unchanged stamp means unchanged bytes.
struct IniFile::Snapshot {
    IniDocument document;
    std::optional<FileStamp> stamp; // nothing: there was no file
    bool trusted = false;
};

IniFile::IniFile(std::string path) : m_path(std::move(path)) {}

IniFile::~IniFile() = default;

const IniDocument& IniFile::current() const {
    struct stat st {};
    std::optional<FileStamp> now;
    const bool found = ::stat(m_path.c_str(), &st) == 0;
    if (found) now = stampOf(st);
    const bool known = found || errno == ENOENT;
    if (m_snapshot && m_snapshot->trusted && known && m_snapshot->stamp == now)
        return m_snapshot->document;

    FileRead read = readFile(m_path);
    ++m_parseCount;
    // A file that is there but cannot be read is not replaced by what little a write would
    // know of it; it is looked at afresh every time.
    const bool readable = read.bytes.has_value();
    const bool missing = readable && !read.stamp;
    const bool trusted = missing || (read.stamp && settled(*read.stamp));
    m_snapshot = std::make_unique<Snapshot>(Snapshot{
        IniDocument(std::move(read.bytes).value_or(std::string()), readable), read.stamp, trusted});
    return m_snapshot->document;
}

bool IniFile::change(const std::function<bool(IniDocument&)>& edit) {
    const fs::path target = writtenPath(m_path);
    std::error_code ec;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    // Without the lock (the folder cannot be written, say) the write fails as well.
    const FileLock lock(target.string() + ".lock");
    current();
    IniDocument& document = m_snapshot->document;
    if (!document.writable()) return false;
    if (!edit(document)) return true;
    const std::optional<FileStamp> stamp = replaceFile(target, document.bytes());
    if (!stamp) {
        m_snapshot.reset();
        return false;
    }
    m_snapshot->stamp = stamp;
    m_snapshot->trusted = settled(*stamp);
    return true;
}

std::string IniFile::readBack(std::string_view section, std::string_view key,
                              const std::function<std::string(Stored)>& storedText) {
    const Stored found = current().find(section, key, KeyMatch::AnyCase);
    std::string value = storedText(found);
    if (found == value) return value;
    // Stored under the lock, from the file as it is then.
    change([&](IniDocument& document) {
        value = storedText(document.find(section, key, KeyMatch::AnyCase));
        return document.assign(section, key, value, KeyMatch::AnyCase);
    });
    return value;
}

std::string IniFile::text(std::string_view section, std::string_view key, std::string_view def) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableNames(section, key)) return cut(def);
    return readBack(section, key, [def](Stored found) { return cut(found ? *found : def); });
}

int IniFile::integer(std::string_view section, std::string_view key, int def) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableNames(section, key)) return def;
    return iniInteger(readBack(section, key, [def](Stored found) {
        return std::to_string(found ? iniInteger(cut(*found)) : def);
    }));
}

bool IniFile::logical(std::string_view section, std::string_view key, bool def) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableNames(section, key)) return def;
    return iniLogical(readBack(
        section, key, [def](Stored found) { return found ? cut(*found) : logicalText(def); }));
}

bool IniFile::peekLogical(std::string_view section, std::string_view key, bool def) const {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableNames(section, key)) return def;
    const auto found = current().find(section, key, KeyMatch::AnyCase);
    return found ? iniLogical(cut(*found)) : def;
}

bool IniFile::setText(std::string_view section, std::string_view key, std::string_view value) {
    return setValues({{std::string(section), std::string(key), std::string(value)}});
}

bool IniFile::setInteger(std::string_view section, std::string_view key, int value) {
    return setText(section, key, std::to_string(value));
}

bool IniFile::setLogical(std::string_view section, std::string_view key, bool value) {
    return setText(section, key, logicalText(value));
}

bool IniFile::setValues(const std::vector<IniValue>& values) {
    std::vector<IniValue> usable;
    for (const IniValue& value : values) {
        const std::string_view section = trimBlanks(value.section);
        const std::string_view key = trimBlanks(value.key);
        if (usableNames(section, key))
            usable.push_back({std::string(section), std::string(key),
                              std::string(oneLine(value.value)), value.match});
    }
    if (usable.empty()) return true;
    return change([&usable](IniDocument& document) {
        bool changed = false;
        for (const IniValue& value : usable)
            changed =
                document.assign(value.section, value.key, value.value, value.match) || changed;
        return changed;
    });
}

std::optional<std::string> IniFile::findExact(std::string_view section,
                                              std::string_view key) const {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableNames(section, key)) return std::nullopt;
    const auto found = current().find(section, key, KeyMatch::Exact);
    if (!found) return std::nullopt;
    return cut(*found);
}

bool IniFile::setExact(std::string_view section, std::string_view key, std::string_view value) {
    return setValues(
        {{std::string(section), std::string(key), std::string(value), KeyMatch::Exact}});
}

int iniInteger(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (s[i] - '0');
        if (magnitude > limit) magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool iniLogical(std::string_view s) {
    return s.size() == 3 && s[0] == '.' && (s[1] == 'T' || s[1] == 't') && s[2] == '.';
}

std::string settingsFilePathFrom(const char* xdgConfigHome, const char* home) {
    const auto under = [](std::string folder, std::string_view rest) {
        while (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        return folder + "/" + std::string(rest);
    };
    if (xdgConfigHome && xdgConfigHome[0] == '/') return under(xdgConfigHome, "quillo/QUILLO.INI");
    std::string base = home ? home : "";
    if (base.empty()) {
        if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
            base = account->pw_dir;
    }
    if (base.empty()) base = ".";
    return under(base, ".config/quillo/QUILLO.INI");
}

std::string settingsFilePath() {
    return settingsFilePathFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

} // namespace quillo
