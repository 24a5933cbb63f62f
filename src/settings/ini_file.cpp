#include "settings/ini_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

/// A name the file can hold so that it reads back as the same name.
bool usableName(std::string_view name, bool isKey) {
    if (name.empty() || name.find_first_of("\r\n") != std::string_view::npos) return false;
    if (!isKey) return name.find(']') == std::string_view::npos;
    return name.find('=') == std::string_view::npos && name[0] != '[' && name[0] != ';';
}

/// A value is one line of the file: anything from the first line break on is dropped.
std::string_view oneLine(std::string_view value) {
    return value.substr(0, value.find_first_of("\r\n"));
}

std::string cut(std::string_view value) {
    return std::string(value.substr(0, kMaxIniValueLength));
}

int leadingInt(std::string_view s) {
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

bool isTrue(std::string_view s) {
    return s.size() == 3 && s[0] == '.' && upperAscii(s[1]) == 'T' && s[2] == '.';
}

std::string logicalText(bool value) {
    return value ? ".T." : ".F.";
}

enum class LineKind { Other, Section, Key };

struct LineInfo {
    LineKind kind = LineKind::Other;
    std::string_view name;   // of the section or key, blanks trimmed
    std::size_t valueAt = 0; // key lines: where the value starts
};

LineInfo describe(std::string_view text, bool firstLine) {
    std::size_t at = firstLine && text.substr(0, kByteOrderMark.size()) == kByteOrderMark
                         ? kByteOrderMark.size()
                         : 0;
    at = text.find_first_not_of(kBlanks, at);
    if (at == std::string_view::npos || text[at] == ';') return {};
    if (text[at] == '[') {
        const auto close = text.find(']', at + 1);
        if (close == std::string_view::npos) return {};
        return {LineKind::Section, trimBlanks(text.substr(at + 1, close - at - 1)), 0};
    }
    const auto eq = text.find('=', at);
    if (eq == std::string_view::npos) return {};
    const std::string_view key = trimBlanks(text.substr(at, eq - at));
    if (key.empty()) return {};
    return {LineKind::Key, key, eq + 1};
}

/// The bytes of the file: empty when there is no file, nothing when there is one that cannot
/// be read or is no regular file (a folder, a pipe that would block).
std::optional<std::string> readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
    std::optional<std::string> bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string read;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) bytes = std::move(read);
            if (n <= 0) break;
            read.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return bytes;
}

/// The file as lines, each with the line end it had, so that writing it back changes nothing
/// but the lines that were assigned.
class Document final {
public:
    static Document load(const std::string& path) {
        Document doc;
        std::optional<std::string> read = readFile(path);
        // A file that is there but cannot be read is not replaced by what little a write
        // would know of it.
        doc.m_writable = read.has_value();
        const std::string bytes = std::move(read).value_or(std::string());
        std::size_t at = 0;
        while (at < bytes.size()) {
            const auto nl = bytes.find('\n', at);
            Line line;
            if (nl == std::string::npos) {
                line.text = bytes.substr(at);
                at = bytes.size();
            } else {
                line.text = bytes.substr(at, nl - at);
                line.end = "\n";
                if (!line.text.empty() && line.text.back() == '\r') {
                    line.text.pop_back();
                    line.end = "\r\n";
                }
                at = nl + 1;
            }
            doc.m_lines.push_back(std::move(line));
        }
        for (const Line& line : doc.m_lines) {
            if (line.end.empty()) continue;
            doc.m_eol = line.end;
            break;
        }
        return doc;
    }

    std::optional<std::string_view> find(std::string_view section, std::string_view key,
                                         bool exactKey = false) const {
        const auto index = keyLine(section, key, exactKey);
        if (!index) return std::nullopt;
        const std::string& text = m_lines[*index].text;
        return std::string_view(text).substr(describe(text, *index == 0).valueAt);
    }

    /// Stores `value` under the key; false when it was stored so already.
    bool assign(std::string_view section, std::string_view key, std::string_view value,
                bool exactKey = false) {
        if (const auto index = keyLine(section, key, exactKey)) {
            std::string& text = m_lines[*index].text;
            const std::size_t valueAt = describe(text, *index == 0).valueAt;
            if (std::string_view(text).substr(valueAt) == value) return false;
            text.replace(valueAt, std::string::npos, value);
            return true;
        }
        std::string line = std::string(key) + "=" + std::string(value);
        if (const auto header = sectionLine(section)) {
            std::size_t after = *header;
            for (std::size_t i = *header + 1; i < m_lines.size(); ++i) {
                const LineKind kind = describe(m_lines[i].text, false).kind;
                if (kind == LineKind::Section) break;
                if (kind == LineKind::Key) after = i;
            }
            insertAfter(after, std::move(line));
            return true;
        }
        if (!m_lines.empty()) {
            if (m_lines.back().end.empty()) m_lines.back().end = m_eol;
            if (!trimBlanks(m_lines.back().text).empty()) m_lines.push_back({"", m_eol});
        }
        m_lines.push_back({"[" + std::string(section) + "]", m_eol});
        m_lines.push_back({std::move(line), m_eol});
        return true;
    }

    bool writable() const { return m_writable; }

    std::string text() const {
        std::string out;
        for (const Line& line : m_lines)
            out += line.text + line.end;
        return out;
    }

private:
    struct Line {
        std::string text; // without its line end
        std::string end;  // "\n", "\r\n", or "" for a last line that has none
    };

    std::optional<std::size_t> keyLine(std::string_view section, std::string_view key,
                                       bool exactKey) const {
        bool inSection = false;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const LineInfo info = describe(m_lines[i].text, i == 0);
            if (info.kind == LineKind::Section)
                inSection = sameName(info.name, section);
            else if (info.kind == LineKind::Key && inSection &&
                     (exactKey ? info.name == key : sameName(info.name, key)))
                return i;
        }
        return std::nullopt;
    }

    std::optional<std::size_t> sectionLine(std::string_view section) const {
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const LineInfo info = describe(m_lines[i].text, i == 0);
            if (info.kind == LineKind::Section && sameName(info.name, section)) return i;
        }
        return std::nullopt;
    }

    void insertAfter(std::size_t index, std::string text) {
        if (m_lines[index].end.empty()) m_lines[index].end = m_eol;
        const auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(index + 1);
        m_lines.insert(at, {std::move(text), m_eol});
    }

    std::vector<Line> m_lines;
    std::string m_eol = "\n"; // for the lines added: the first line end found in the file
    bool m_writable = true;
};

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

/// Replaces the file at `path` with `bytes` through a temporary file renamed over it, so that
/// readers see either the old or the new file. Failures leave the old file as it was.
void replaceFile(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // Renaming over a symbolic link would replace the link; write where it leads instead.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = std::move(resolved);
    }
    const fs::path folder = target.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec); // a failure shows in mkstemp

    std::string temp = (folder / (target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return;
    struct stat old {};
    bool ok = true;
    if (::stat(target.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) ::unlink(temp.c_str());
}

/// Stores `value` under the key; the file is written only when it does not hold that already.
void store(Document& doc, const std::string& path, std::string_view section, std::string_view key,
           std::string_view value, bool exactKey = false) {
    if (doc.writable() && doc.assign(section, key, oneLine(value), exactKey))
        replaceFile(path, doc.text());
}

} // namespace

IniFile::IniFile(std::string path) : m_path(std::move(path)) {}

std::string IniFile::text(std::string_view section, std::string_view key, std::string_view def) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableName(section, false) || !usableName(key, true)) return cut(def);
    Document doc = Document::load(m_path);
    const auto found = doc.find(section, key);
    std::string value = cut(found ? *found : def);
    store(doc, m_path, section, key, value);
    return value;
}

int IniFile::integer(std::string_view section, std::string_view key, int def) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableName(section, false) || !usableName(key, true)) return def;
    Document doc = Document::load(m_path);
    const auto found = doc.find(section, key);
    const int value = found ? leadingInt(cut(*found)) : def;
    store(doc, m_path, section, key, std::to_string(value));
    return value;
}

bool IniFile::logical(std::string_view section, std::string_view key, bool def) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableName(section, false) || !usableName(key, true)) return def;
    Document doc = Document::load(m_path);
    const auto found = doc.find(section, key);
    const std::string text = found ? cut(*found) : logicalText(def);
    store(doc, m_path, section, key, text);
    return isTrue(text);
}

bool IniFile::peekLogical(std::string_view section, std::string_view key, bool def) const {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableName(section, false) || !usableName(key, true)) return def;
    const Document doc = Document::load(m_path);
    const auto found = doc.find(section, key);
    return found ? isTrue(cut(*found)) : def;
}

void IniFile::setText(std::string_view section, std::string_view key, std::string_view value) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableName(section, false) || !usableName(key, true)) return;
    Document doc = Document::load(m_path);
    store(doc, m_path, section, key, value);
}

std::optional<std::string> IniFile::findExact(std::string_view section,
                                              std::string_view key) const {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableName(section, false) || !usableName(key, true)) return std::nullopt;
    const Document doc = Document::load(m_path);
    const auto found = doc.find(section, key, true);
    if (!found) return std::nullopt;
    return cut(*found);
}

void IniFile::setExact(std::string_view section, std::string_view key, std::string_view value) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!usableName(section, false) || !usableName(key, true)) return;
    Document doc = Document::load(m_path);
    store(doc, m_path, section, key, value, true);
}

void IniFile::setInteger(std::string_view section, std::string_view key, int value) {
    setText(section, key, std::to_string(value));
}

void IniFile::setLogical(std::string_view section, std::string_view key, bool value) {
    setText(section, key, logicalText(value));
}

bool sameIniName(std::string_view a, std::string_view b) {
    return sameName(trimBlanks(a), trimBlanks(b));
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
