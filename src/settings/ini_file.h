// The settings file: a Windows profile (INI) file read and written by section and key.
#pragma once

#include "settings/ini_document.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// Longest text value a read hands out; longer stored values are cut to this many bytes.
inline constexpr std::size_t kMaxIniValueLength = 1023;

/// One value to store in an IniFile: under `key` of `section`, up to its first line break.
struct IniValue {
    std::string section;
    std::string key;
    std::string value;
    KeyMatch match = KeyMatch::AnyCase;
};

/// The key lines a whole section is to hold, in their order.
struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
};

/// A change of one list section made from the key lines the file holds at the moment it is
/// written: `edit` gets them (values cut as IniFile::sectionEntries() cuts them), changes them in
/// place and says whether it changed them.
struct SectionEdit {
    std::string section;
    std::function<bool(std::vector<IniEntry>& entries)> edit;
};

/// One INI file on disk. A read sees the file as it is now: a value another program stored is
/// seen at the next read. The file is parsed again only when it changed, though: its identity
/// (device and inode), size and times (to the nanosecond) are remembered with what was parsed,
/// and a file changed so recently that a later change could leave its times as they are is
/// parsed again at the next read as well.
///
/// Every change takes the lock file beside the file ("QUILLO.INI.lock" for "QUILLO.INI"),
/// reads the file as it is under the lock, and replaces it atomically (a temporary file in the
/// same folder renamed over it), so that processes writing at the same time do not lose each
/// other's values and readers see either the old or the new file, never part of a change.
///
/// Section and key names match without regard to ASCII case and with blanks around them
/// ignored; values are the raw bytes after the first "=" up to the line end. Lines this class
/// does not understand, comments, other sections and their order are written back untouched.
///
/// A read writes back what it read: a missing key is created with its default, an integer is
/// stored again as the number it was read as. Reads of a file that is missing or unreadable
/// give the defaults, writes that fail leave the file as it was, and nothing here throws for a
/// bad file. One object is used by one thread at a time.
class IniFile final {
public:
    explicit IniFile(std::string path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    /// The stored text, cut to kMaxIniValueLength bytes; `def` when the key is missing.
    std::string text(std::string_view section, std::string_view key, std::string_view def);
    /// The leading number of the stored text (see iniInteger()); `def` only when the key is
    /// missing.
    int integer(std::string_view section, std::string_view key, int def);
    /// True exactly when the stored text is ".T." in either case; `def` when the key is missing.
    bool logical(std::string_view section, std::string_view key, bool def);
    /// What logical() gives, without writing anything back: a missing key stays missing.
    bool peekLogical(std::string_view section, std::string_view key, bool def) const;

    /// Stores `value` up to its first line break (a value is one line of the file). True when
    /// the file holds the value afterwards, false when it could not be written.
    bool setText(std::string_view section, std::string_view key, std::string_view value);
    /// Stores the number as decimal digits; true as setText() tells.
    bool setInteger(std::string_view section, std::string_view key, int value);
    /// Stores ".T." or ".F."; true as setText() tells.
    bool setLogical(std::string_view section, std::string_view key, bool value);
    /// Stores every value in one write of the file, in order, so that no reader sees some of
    /// them without the others. Values under names the file cannot hold are left out. True when
    /// the file holds the values afterwards, false when it could not be written.
    bool setValues(const std::vector<IniValue>& values);

    /// Every key=value line of the section `section` in the order of the file (sections of the
    /// same name count as one): keys as the file spells them, values cut as text() cuts them,
    /// duplicate keys and all. Lines that are no key=value line are passed over. Nothing is
    /// written back; a missing section has no lines.
    std::vector<IniEntry> sectionEntries(std::string_view section) const;
    /// Replaces the key lines of `section` by `entries` in one write (see
    /// IniDocument::replaceSection: comments and other lines stay, a missing section is added).
    /// Values are stored up to their first line break; entries under keys the file cannot hold
    /// are left out. True when the file holds the entries afterwards, false when it could not be
    /// written or the section's name is one the file cannot hold.
    bool setSection(std::string_view section, const std::vector<IniEntry>& entries);
    /// Replaces every section of `sections`, then stores every value of `values`, in one write
    /// of the file; true as setValues() tells.
    bool store(const std::vector<IniSection>& sections, const std::vector<IniValue>& values);
    /// As store(), then lets `edit` change its section as the file holds it then, all under
    /// the one lock, so that no other writer's change between the read and the write is lost.
    /// `edit` is not called when the file cannot be read or written.
    bool store(const std::vector<IniSection>& sections, const std::vector<IniValue>& values,
               const SectionEdit& edit);

    /// For keys named after files, whose case tells them apart: the stored text of the key spelt
    /// exactly `key`, cut as text() cuts it, or nothing when there is none. Nothing is written
    /// back, so looking up a file that has no key adds no line.
    std::optional<std::string> findExact(std::string_view section, std::string_view key) const;
    /// Stores `value` under the key spelt exactly `key`; a key that differs only in case is
    /// another key and is left as it is. True as setText() tells.
    bool setExact(std::string_view section, std::string_view key, std::string_view value);

    const std::string& path() const { return m_path; }
    /// How many times the file was read and parsed so far.
    std::size_t parseCount() const { return m_parseCount; }

private:
    struct Snapshot;

    /// The file as it is now: the parsed text kept from before when the file did not change.
    const IniDocument& current() const;
    /// Takes the lock, lets `edit` change the file as it is now and writes it when `edit` says
    /// it changed it. False when the file could not be written.
    bool change(const std::function<bool(IniDocument&)>& edit);
    using Stored = std::optional<std::string_view>;
    /// The text `storedText` makes of the key's raw value, stored back when the file does not
    /// hold it so.
    std::string readBack(std::string_view section, std::string_view key,
                         const std::function<std::string(Stored)>& storedText);

    std::string m_path;
    mutable std::unique_ptr<Snapshot> m_snapshot;
    mutable std::size_t m_parseCount = 0;
};

/// The number a stored text reads as: blanks, a sign, the leading digits (0 without digits),
/// clamped to the range of int.
int iniInteger(std::string_view stored);
/// True exactly when the stored text is ".T." in either case.
bool iniLogical(std::string_view stored);

/// Where Quillo keeps its settings: $XDG_CONFIG_HOME/quillo/QUILLO.INI when XDG_CONFIG_HOME is
/// an absolute path, else $HOME/.config/quillo/QUILLO.INI.
std::string settingsFilePath();

/// settingsFilePath() for the given values of XDG_CONFIG_HOME and HOME (null: not set). Without
/// a usable HOME the home folder of the user's account is taken, then the current folder.
std::string settingsFilePathFrom(const char* xdgConfigHome, const char* home);

} // namespace quillo
