/*
 * Serves settings from a parsed copy of an INI file that several processes may change, and writes
 * them back. Reads go through current(), which parses the file again unless its stamp shows that
 * the copy still fits. Writes end in change(), which takes the lock, refreshes the copy, lets a
 * callback edit it and replaces the file; the setters reach it through store(). text(), integer()
 * and logical() can write too: readBack() stores the text they answer with when the file holds
 * another or none. peekLogical(), findExact() and sectionEntries() leave the file alone.
 */
#include "settings/ini_file.h"

#include "base/file_lock.h"
#include "settings/stored_file.h"

#include <climits>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace quillo {

namespace {

namespace fs = std::filesystem;

/// A name the file can hold so that it reads back as the same name.
bool usableName(std::string_view name, bool isKey) {
    // A key "a=b" would read back as "a", one starting with "[" or ";" as a section line or a
    // comment, and a section name would end at its first "]". The empty check comes first, as
    // name[0] needs a character.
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

/// `section` with its name trimmed and the entries the file can hold, each value one line;
/// nothing when the file cannot hold its name.
std::optional<IniSection> usableSection(const IniSection& section) {
    const std::string_view name = trimIniBlanks(section.name);
    if (!usableName(name, false)) return std::nullopt;
    IniSection kept{std::string(name), {}};
    for (const IniEntry& entry : section.entries) {
        const std::string_view key = trimIniBlanks(entry.key);
        if (usableName(key, true))
            kept.entries.push_back({std::string(key), std::string(oneLine(entry.value))});
    }
    return kept;
}

std::string cut(std::string_view value) {
    return std::string(value.substr(0, kMaxIniValueLength));
}

std::string logicalText(bool value) {
    return value ? ".T." : ".F.";
}

/// The file a write replaces: renaming over a symbolic link would replace the link, so a write
/// goes where it leads.
fs::path writtenPath(const std::string& path) {
    std::error_code ec;
    fs::path target = nativePath(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = std::move(resolved);
    }
    return target;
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

// Hands out a reference into the snapshot, and a later call may replace that snapshot; text found
// in the document has to be copied or used before then.
const IniDocument& IniFile::current() const {
    const StampLook now = stampAt(m_path);
    if (m_snapshot && m_snapshot->trusted && now.known && m_snapshot->stamp == now.stamp)
        return m_snapshot->document;

    FileRead read = readStoredFile(m_path);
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

// Gives true when the file holds what `edit` wanted, which includes an edit that reports no change
// and so writes nothing. A lock that was obtained lasts until the function returns, so it covers
// the read, the edit and the replacement together.
bool IniFile::change(const std::function<bool(IniDocument&)>& edit) {
    // The lock is named after the resolved file, so that processes coming through a link and
    // directly meet at the same one.
    const fs::path target = writtenPath(m_path);
    std::error_code ec;
    // The lock file lies in the same folder, which therefore has to exist first.
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    // Without the lock (the folder cannot be written, say) the write fails as well.
    const FileLock lock(pathBytes(target) + ".lock");
    // Brought up to date under the lock, or the edit would be applied to an old copy and undo what
    // another process has stored meanwhile.
    current();
    IniDocument& document = m_snapshot->document;
    if (!document.writable()) return false;
    if (!edit(document)) return true;
    const std::optional<FileStamp> stamp = replaceStoredFile(target, document.bytes());
    if (!stamp) {
        // The copy already carries the edit that did not reach the file; dropping it makes the
        // next read start from the file.
        m_snapshot.reset();
        return false;
    }
    m_snapshot->stamp = stamp;
    m_snapshot->trusted = settled(*stamp);
    return true;
}

// Asks `storedText` for the text to answer with, and stores it when the file has none or another.
// `storedText` can run twice, the second time on the document as it is under the lock, and then
// that result is returned. When the write fails, the value is returned all the same.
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
    section = trimIniBlanks(section);
    key = trimIniBlanks(key);
    if (!usableNames(section, key)) return cut(def);
    return readBack(section, key, [def](Stored found) { return cut(found ? *found : def); });
}

// A stored " 42abc" gives 42 and is rewritten as "42"; a missing key is written with `def`. Text
// without digits gives 0, not `def`.
int IniFile::integer(std::string_view section, std::string_view key, int def) {
    section = trimIniBlanks(section);
    key = trimIniBlanks(key);
    if (!usableNames(section, key)) return def;
    return iniInteger(readBack(section, key, [def](Stored found) {
        return std::to_string(found ? iniInteger(cut(*found)) : def);
    }));
}

// `def` serves a missing key only: stored text such as "yes" means false and is left as it is.
bool IniFile::logical(std::string_view section, std::string_view key, bool def) {
    section = trimIniBlanks(section);
    key = trimIniBlanks(key);
    if (!usableNames(section, key)) return def;
    return iniLogical(readBack(
        section, key, [def](Stored found) { return found ? cut(*found) : logicalText(def); }));
}

bool IniFile::peekLogical(std::string_view section, std::string_view key, bool def) const {
    section = trimIniBlanks(section);
    key = trimIniBlanks(key);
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
    return store({}, values);
}

std::vector<IniEntry> IniFile::sectionEntries(std::string_view section) const {
    section = trimIniBlanks(section);
    if (!usableName(section, false)) return {};
    std::vector<IniEntry> entries = current().entriesOf(section);
    for (IniEntry& entry : entries)
        entry.value = cut(entry.value);
    return entries;
}

bool IniFile::setSection(std::string_view section, const std::vector<IniEntry>& entries) {
    if (!usableName(trimIniBlanks(section), false)) return false;
    return store({{std::string(section), entries}}, {});
}

bool IniFile::store(const std::vector<IniSection>& sections, const std::vector<IniValue>& values) {
    return store(sections, values, SectionEdit{});
}

// Applies the sections first, then the values, then the callback, all in one change(), so that a
// value can go into a section just replaced and the callback sees both. Entries with unusable
// names are left out, and when nothing is left to do the file is not touched.
bool IniFile::store(const std::vector<IniSection>& sections, const std::vector<IniValue>& values,
                    const SectionEdit& edit) {
    std::vector<IniSection> usableSections;
    for (const IniSection& section : sections)
        if (auto kept = usableSection(section)) usableSections.push_back(std::move(*kept));
    std::vector<IniValue> usable;
    for (const IniValue& value : values) {
        const std::string_view section = trimIniBlanks(value.section);
        const std::string_view key = trimIniBlanks(value.key);
        if (usableNames(section, key))
            usable.push_back({std::string(section), std::string(key),
                              std::string(oneLine(value.value)), value.match});
    }
    const std::string_view edited = trimIniBlanks(edit.section);
    const bool editing = edit.edit && usableName(edited, false);
    if (usableSections.empty() && usable.empty() && !editing) return true;
    return change([&](IniDocument& document) {
        bool changed = false;
        // The call stands before the "|| changed", since the other way round it would be skipped
        // once something had changed.
        for (const IniSection& section : usableSections)
            changed = document.replaceSection(section.name, section.entries) || changed;
        for (const IniValue& value : usable)
            changed =
                document.assign(value.section, value.key, value.value, value.match) || changed;
        if (!editing) return changed;
        std::vector<IniEntry> entries = document.entriesOf(edited);
        for (IniEntry& entry : entries)
            entry.value = cut(entry.value);
        if (!edit.edit(entries)) return changed;
        // `edited` is trimmed and was found usable above, so there is a section here to
        // dereference; entries the callback gave unusable names are dropped.
        const auto kept = usableSection({std::string(edited), std::move(entries)});
        return document.replaceSection(kept->name, kept->entries) || changed;
    });
}

std::optional<std::string> IniFile::findExact(std::string_view section,
                                              std::string_view key) const {
    section = trimIniBlanks(section);
    key = trimIniBlanks(key);
    if (!usableNames(section, key)) return std::nullopt;
    const auto found = current().find(section, key, KeyMatch::Exact);
    if (!found) return std::nullopt;
    return cut(*found);
}

bool IniFile::setExact(std::string_view section, std::string_view key, std::string_view value) {
    return setValues(
        {{std::string(section), std::string(key), std::string(value), KeyMatch::Exact}});
}

// Reads blanks, one sign and the digits up to the first other character. Numbers out of range stop
// at the nearest int.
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
        // Limiting after each digit keeps the next multiplication from overflowing, however long
        // the text is: "-2147483649" reaches 2147483649, is set back to 2147483648 and gives
        // INT_MIN.
        if (magnitude > limit) magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool iniLogical(std::string_view s) {
    return s.size() == 3 && s[0] == '.' && (s[1] == 'T' || s[1] == 't') && s[2] == '.';
}

// `xdgConfigHome` counts only as an absolute path; null, empty or relative, it gives way to
// `home`, then to accountSettingsBase(), then to the current folder. A `home` of "/home/u/" gives
// "/home/u/.config/quillo/QUILLO.INI".
std::string settingsFilePathFrom(const char* xdgConfigHome, const char* home) {
    const auto under = [](std::string folder, std::string_view rest) {
        while (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        return folder + "/" + std::string(rest);
    };
    if (xdgConfigHome && xdgConfigHome[0] == '/') return under(xdgConfigHome, "quillo/QUILLO.INI");
    std::string base = home ? home : "";
    if (base.empty()) base = accountSettingsBase();
    if (base.empty()) base = ".";
    return under(base, ".config/quillo/QUILLO.INI");
}

} // namespace quillo
