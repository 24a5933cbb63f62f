// The text of a settings file held in memory: found by section and key, changed in place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// How a key's name is matched: as the file compares names (ASCII case and blanks around them
/// do not count) or spelt exactly, for keys named after files.
enum class KeyMatch { AnyCase, Exact };

/// A key line of a section: the key as the file spells it (blanks around it trimmed) and its raw
/// value.
struct IniEntry {
    std::string key;
    std::string value;
    bool operator==(const IniEntry&) const = default;
};

/// `s` without the blanks and tabs around it, as names and values are read.
std::string_view trimIniBlanks(std::string_view s);

/// True when `a` and `b` name the same section or key of an INI file: blanks around them and
/// ASCII case do not count.
bool sameIniName(std::string_view a, std::string_view b);

/// The bytes of an INI file with an index of its section and key lines, so that a look-up does
/// not step over the lines it cannot use (comments, blank lines), and a change rewrites only the
/// lines it touches. Everything else in the bytes stays exactly as it was.
///
/// Lines end at "\n", "\r\n" or a lone "\r", all read alike; lines added end as the first line
/// of the bytes does ("\r\n" after a lone "\r"). A key line is "name=value" with
/// blanks around the name ignored; a section line is "[name]" followed by anything. The first
/// line may start with a UTF-8 byte order mark. Names passed in are expected trimmed and usable
/// (see IniFile); nothing here fails on odd bytes.
class IniDocument final {
public:
    /// The document of `bytes`; `writable` says whether it may replace the file it came from
    /// (false for a file that is there but could not be read).
    explicit IniDocument(std::string bytes = {}, bool writable = true);

    /// The raw value of the first key `key` in a section named `section`, up to its line end.
    std::optional<std::string_view> find(std::string_view section, std::string_view key,
                                         KeyMatch match) const;
    /// Stores `value` (one line) under the key: in place when it exists, else as a new line
    /// after the last key of the first such section, else in a new section at the end. False
    /// when the key held exactly that already.
    bool assign(std::string_view section, std::string_view key, std::string_view value,
                KeyMatch match);

    /// Every key line of the sections named `section` (a name given to several sections joins
    /// them), in the order of the lines, values up to their line ends.
    std::vector<IniEntry> entriesOf(std::string_view section) const;
    /// Replaces every key line of the sections named `section` by `entries` (one line each,
    /// names and values expected usable), written where the first section's first key was, or
    /// right after its header when it has none. Lines that are not keys (comments, blank lines,
    /// lines this class does not understand) stay where they are. Without such a section one is
    /// added at the end, unless `entries` is empty. False when the bytes are as they were.
    bool replaceSection(std::string_view section, const std::vector<IniEntry>& entries);

    const std::string& bytes() const { return m_bytes; }
    bool writable() const { return m_writable; }

private:
    enum class Kind { Section, Key };
    /// A section or key line: offsets into m_bytes.
    struct Entry {
        Kind kind;
        std::size_t lineAt; // where the line starts
        std::size_t nameAt; // the name, blanks trimmed
        std::size_t nameSize;
        std::size_t valueAt; // key lines: after the "="
        std::size_t textEnd; // where the line's end ("\r\n", "\n", "\r" or none) starts
        std::size_t next;    // where the next line starts
    };

    std::string_view name(const Entry& entry) const;
    std::optional<std::size_t> keyEntry(std::string_view section, std::string_view key,
                                        KeyMatch match) const;
    std::optional<std::size_t> sectionEntry(std::string_view section) const;
    /// Replaces the whole lines in [from, to) by `text` (whole lines too, the last one without
    /// a line end only at the end of the bytes) and indexes them afresh.
    void replaceLines(std::size_t from, std::size_t to, std::string_view text);
    /// Appends the entries of the lines in [from, to) to `out`.
    void indexLines(std::size_t from, std::size_t to, std::vector<Entry>& out) const;
    /// Adds the section `section` holding the whole lines `lines` at the end of the bytes, after
    /// a blank line.
    void appendSection(std::string_view section, std::string_view lines);
    /// The first line end of the bytes, "\n" without one: what the lines added end with.
    std::string_view lineEnd() const;

    std::string m_bytes;
    std::vector<Entry> m_entries; // in the order of the lines
    bool m_writable;
};

} // namespace quillo
