// Writes synthetic guides and help files for tests, fuzz seeds, benchmarks and the sample guide.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillo::testing {

/// Where a link points: an entry added to the writer, a raw offset, or nowhere (-1).
struct Target {
    int entry = -1;
    std::int32_t raw = -1;
    static Target to(int id) { return {id, -1}; }
    static Target at(std::int32_t offset) { return {-1, offset}; }
    static Target none() { return {}; }
};

/// A line that leads somewhere: a menu item, a list item or a see-also item. Texts are OEM
/// bytes as they are after unscrambling (escapes and blank runs written out, no terminator).
struct Link {
    std::string text;
    Target target;
};

/// An entry record. The optional fields overwrite what the writer would store, to make damage.
struct EntrySpec {
    bool isShort = false;
    std::vector<Link> items;        // short entry
    std::vector<std::string> lines; // long entry
    std::vector<Link> seeAlso;      // long entry
    Target prev, next, from;
    std::int16_t fromLine = 0; // stored 0-based
    std::int16_t menu = 0;     // stored 0-based
    std::int16_t menuItem = 0; // stored 0-based
    std::optional<std::int16_t> kindWord, bodyLength, lineCount, seeAlsoPos, seeAlsoCount;
};

/// A menu record; `stringCount` and `bodyLength` overwrite the stored words.
struct MenuSpec {
    std::string title;
    std::vector<Link> items;
    std::optional<std::int16_t> stringCount, bodyLength;
};

/// Builds a guide in memory. Entries are laid out after the menus in the order they were added.
class GuideWriter {
public:
    /// The first bytes of the file, up to 4: guides begin "NG" (or "EH") and 0x00 0x01.
    std::string magic = std::string("NG\0\1", 4);
    std::string title;                     // up to 40 bytes, NUL padded
    std::vector<std::string> credits;      // up to 5 fields of up to 66 bytes, NUL padded
    std::optional<std::uint8_t> menuCount; // overwrites the header's number of menus

    int addEntry(EntrySpec entry);
    int addShort(std::vector<Link> items);
    int addLong(std::vector<std::string> lines, std::vector<Link> seeAlso = {});
    EntrySpec& entry(int id) { return m_entries.at(static_cast<std::size_t>(id)); }
    void addMenu(MenuSpec menu) { m_menus.push_back(std::move(menu)); }
    /// Links the entries in order through their previous and next fields.
    void chain(const std::vector<int>& ids);

    /// The offset entry `id` gets in build().
    std::int32_t offsetOf(int id) const;
    std::vector<std::uint8_t> build() const;
    /// Writes build() to `path`; false when the file cannot be written.
    bool save(const std::string& path) const;

private:
    using Layout = std::vector<std::int32_t>; // the offset of every entry
    Layout layout() const;
    std::int32_t resolve(const Target& t, const Layout& at) const;
    std::vector<std::uint8_t> menuRecord(const MenuSpec& m, const Layout& at) const;
    std::vector<std::uint8_t> entryRecord(const EntrySpec& e, const Layout& at) const;

    std::vector<EntrySpec> m_entries;
    std::vector<MenuSpec> m_menus;
};

/// Stores `plain` as a record would: every byte XOR 0x1A.
std::vector<std::uint8_t> scramble(const std::string& plain);

/// A blank run of `count` blanks, as written inside a string.
std::string blanks(std::uint8_t count);

/// A Windows Help file of `size` bytes with the system header signature at `at` and the title
/// 16 bytes after it (NUL terminated unless `terminate` is false).
struct HelpSpec {
    std::size_t size = 8192;
    std::optional<std::size_t> at = 600;
    std::string title = "Help Title";
    bool terminate = true;
    bool helpMagic = true;
    std::uint8_t version = 0x15;
};
std::vector<std::uint8_t> makeHelpFile(const HelpSpec& recipe);

/// A large guide of about `bytes` bytes: menus of lists whose items lead to chains of long
/// entries with see-also blocks, escapes and blank runs, as real guides have.
std::vector<std::uint8_t> makeLargeGuide(std::size_t bytes, std::uint32_t seed = 1);

/// Writes `bytes` to `path`; false on failure.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace quillo::testing
