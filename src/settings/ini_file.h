// The settings file: a Windows profile (INI) file read and written one key at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {

/// Longest text value a read hands out; longer stored values are cut to this many bytes.
inline constexpr std::size_t kMaxIniValueLength = 1023;

/// One INI file on disk. Nothing is cached: every read and write reads the file afresh, and
/// every change replaces the file atomically (a temporary file in the same folder renamed over
/// it).
///
/// Section and key names match without regard to ASCII case and with blanks around them
/// ignored; values are the raw bytes after the first "=" up to the line end. Lines this class
/// does not understand, comments, other sections and their order are written back untouched.
///
/// A read writes back what it read: a missing key is created with its default, an integer is
/// stored again as the number it was read as. Writes that fail are ignored and reads of a file
/// that is missing or unreadable give the defaults; nothing here throws for a bad file.
class IniFile final {
public:
    explicit IniFile(std::string path);

    /// The stored text, cut to kMaxIniValueLength bytes; `def` when the key is missing.
    std::string text(std::string_view section, std::string_view key, std::string_view def);
    /// The leading number of the stored text (blanks, a sign, digits; 0 without digits),
    /// clamped to the range of int; `def` only when the key is missing.
    int integer(std::string_view section, std::string_view key, int def);
    /// True exactly when the stored text is ".T." in either case; `def` when the key is missing.
    bool logical(std::string_view section, std::string_view key, bool def);
    /// What logical() gives, without writing anything back: a missing key stays missing.
    bool peekLogical(std::string_view section, std::string_view key, bool def) const;

    /// Stores `value` up to its first line break (a value is one line of the file).
    void setText(std::string_view section, std::string_view key, std::string_view value);
    void setInteger(std::string_view section, std::string_view key, int value);
    /// Stores ".T." or ".F.".
    void setLogical(std::string_view section, std::string_view key, bool value);

    /// For keys named after files, whose case tells them apart: the stored text of the key spelt
    /// exactly `key`, cut as text() cuts it, or nothing when there is none. Nothing is written
    /// back, so looking up a file that has no key adds no line.
    std::optional<std::string> findExact(std::string_view section, std::string_view key) const;
    /// Stores `value` under the key spelt exactly `key`; a key that differs only in case is
    /// another key and is left as it is.
    void setExact(std::string_view section, std::string_view key, std::string_view value);

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

/// True when `a` and `b` name the same section or key of an IniFile: blanks around them and
/// ASCII case do not count.
bool sameIniName(std::string_view a, std::string_view b);

/// Where Quillo keeps its settings: $XDG_CONFIG_HOME/quillo/QUILLO.INI when XDG_CONFIG_HOME is
/// an absolute path, else $HOME/.config/quillo/QUILLO.INI.
std::string settingsFilePath();

/// settingsFilePath() for the given values of XDG_CONFIG_HOME and HOME (null: not set). Without
/// a usable HOME the home folder of the user's account is taken, then the current folder.
std::string settingsFilePathFrom(const char* xdgConfigHome, const char* home);

} // namespace quillo
