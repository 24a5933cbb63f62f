// One guide file: its identity, title, credits and menus, and the entries it hands out.
#pragma once

#include "guide/byte_source.h"
#include "guide/guide_handle.h"
#include "guide/ng_entry.h"
#include "guide/oem.h"
#include "guide/open_error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillo {

inline constexpr std::size_t kFileHeaderSize = 48;
inline constexpr std::size_t kCreditSize = 66;
inline constexpr int kCreditLines = 5;

/// A menu of the guide: its title and the prompts of its items.
struct NgMenu {
    std::u16string title;
    std::vector<std::u16string> items;
    bool operator==(const NgMenu&) const = default;
};

/// A guide file, only ever opened for reading. Nothing here throws for a bad file: a file that
/// cannot be read as a guide says why in error(). Running out of memory throws std::bad_alloc,
/// and leaves the guide's header, texts and menus as they were before the call.
class NgFile final {
public:
    /// A guide on disk: reads the header, title and credits and closes the file again; error()
    /// tells whether that worked. Its texts are read through `table`: code page 437 when null,
    /// and latin1() keeps every byte as the character of the same value.
    static NgFile probe(std::string path, const CodePageTable* table = nullptr);
    /// A guide on disk opened at once, as probe() followed by open() but reading the file once:
    /// error() tells whether it could be opened.
    static NgFile opened(std::string path, const CodePageTable* table = nullptr);
    /// A guide on disk opened as opened() opens it, but with the whole file read in one go
    /// first (unless it is too large to be held), so that the header, credits and menus come
    /// from memory: for a reader of all its entries at once, such as a search.
    static NgFile readWhole(std::string path, const CodePageTable* table = nullptr);
    /// As readWhole(), but with the file mapped at any size rather than read (read where it
    /// cannot be mapped): for a process that reads one guide once, which then takes the pages
    /// straight from the system's cache instead of copying them into fresh memory. Several
    /// threads that each map a guide contend for the process's memory map: they read.
    static NgFile mapWhole(std::string path, const CodePageTable* table = nullptr);
    /// A guide on disk opened as opened() opens it, but never held whole: each entry is read
    /// from the file when it is wanted, as for a file that can be neither read whole nor mapped.
    static NgFile openedByRecords(std::string path, const CodePageTable* table = nullptr);
    /// A guide over bytes in memory (tests and fuzzing), probed the same way; `path` is empty.
    static NgFile fromBytes(std::vector<std::uint8_t> bytes, const CodePageTable* table = nullptr);

    /// The same guide, open on the same file (and the bytes it holds, shared), with its texts
    /// read through `table` instead: a guess of the code page made on the guide read through
    /// latin1() then costs no second read of the file. Closing either closes both.
    NgFile inCodePage(const CodePageTable* table) const;

    /// Opens the file and reads header, title, credits and menus afresh; false when the file
    /// cannot be opened or is no longer a guide (error() says why; what was read before stays).
    bool open();
    /// Closes the file; entries read from it afterwards come out empty.
    void close();
    /// The entry that item `item` of menu `menu` leads to (both 1-based); offset 378 without menus.
    NgEntry menuItemEntry(int menu, int item) const;
    /// The entry whose record starts at `offset`.
    NgEntry entryAt(std::int32_t offset) const;

    /// The offsets the entry at `offset` leads to, as entryLinks() (guide_walk.h) gives them,
    /// found without decoding its texts.
    std::vector<std::int32_t> linksAt(std::int32_t offset) const {
        return NgEntry::linksAt(offset, m_handle);
    }

    /// The layout of the record at `offset`, as NgEntry::layoutAt() reads it; false when no
    /// record header lies there.
    bool layoutAt(std::int32_t offset, RecordLayout& layout) const {
        // Straight from the bytes held, without a reader of records.
        if (const Bytes held = storedBytes(); !held.empty())
            return readRecordLayout(held, offset, layout);
        return NgEntry::layoutAt(offset, m_handle, layout);
    }

    /// Calls `visit` with the style of each run of the text or list items of the entry at
    /// `offset`, as NgEntry::forEachStyleAt() finds them, without decoding its texts.
    void forEachStyleAt(std::int32_t offset,
                        const std::function<void(const TextStyle&)>& visit) const {
        NgEntry::forEachStyleAt(offset, m_handle, visit);
    }

    /// The item's entry offset, or -1 when the numbers lie outside the menus.
    std::int32_t menuItemOffset(int menu, int item) const;
    /// Header byte 6: how many menus the guide has.
    int menuCount() const;
    /// Size of the open file in bytes (0 when closed).
    std::uint64_t fileSize() const { return m_handle ? m_handle->size() : 0; }
    /// The whole file as stored, while the open guide holds it in memory (open() reads it in
    /// one go, or maps it when it is too large to be read or was opened by mapWhole()); empty
    /// when it could be neither. Valid until the guide is closed or opened again.
    Bytes storedBytes() const { return m_handle ? m_handle->held() : Bytes(); }
    /// True when storedBytes() is a mapping of the guide's file, whose memory releaseStored()
    /// can give back.
    bool storedBytesAreMapped() const { return m_handle && m_handle->heldIsMapped(); }
    /// Gives the memory of stored bytes [from, to) back to the system when the guide's file is
    /// mapped: they stay readable, read again from the system's cache when next touched.
    void releaseStored(std::uint64_t from, std::uint64_t to) const {
        if (m_handle) m_handle->releaseHeld(from, to);
    }
    /// The table the guide's texts are read through.
    const CodePageTable& codePage() const { return table(); }

    /// Why the last probe or open failed; nothing when it succeeded.
    const std::optional<OpenError>& error() const { return m_error; }
    /// True while the file is open.
    bool isOpen() const { return m_handle && m_handle->isOpen(); }
    /// The path the guide was probed at.
    const std::string& path() const { return m_path; }
    /// The title from the header, blanks trimmed; empty until a probe or open succeeds.
    const std::u16string& title() const { return m_title; }
    /// The credit lines that hold more than white space, trimmed.
    const std::vector<std::u16string>& credits() const { return m_credits; }
    /// The file header as stored (48 bytes), empty until a probe or open succeeds.
    const std::string& header() const { return m_header; }
    /// The stored bytes of each menu record (its string count and body); nothing until opened.
    const std::optional<std::vector<std::string>>& menuRecords() const { return m_menuRecords; }
    /// The menus with their items; nothing until opened.
    const std::optional<std::vector<NgMenu>>& menus() const { return m_menus; }

private:
    /// How the named openers hold the file.
    enum class Holding { OnReads, Whole, Mapped, ByRecords };
    static NgFile openedHolding(std::string path, const CodePageTable* table, Holding holding);

    NgFile() = default;
    bool openSource();
    bool openAndReadHeader();
    // Reads header, title and credits from the open file; false (and the file closed) when it
    // is no guide.
    bool readHeader();
    // Reads the menus from the open file.
    void readMenus();
    const CodePageTable& table() const;
    std::u16string convert(std::string_view oem) const;
    std::vector<std::u16string> readCredits() const;
    std::vector<std::string> readMenuRecords() const;
    std::vector<NgMenu> decodeMenus(const std::vector<std::string>& records) const;

    std::string m_path;
    std::vector<std::uint8_t> m_memory; // the bytes of a guide made by fromBytes
    bool m_inMemory = false;
    bool m_holdWholeFirst = false; // each open reads the whole file before anything else
    bool m_mapWhole = false;       // ... and maps it at any size
    bool m_byRecords = false;      // the file is never held whole
    std::shared_ptr<GuideHandle> m_handle;
    std::optional<OpenError> m_error;
    std::u16string m_title;
    std::vector<std::u16string> m_credits;
    std::string m_header;
    std::optional<std::vector<std::string>> m_menuRecords;
    const CodePageTable* m_codePage = nullptr;
    std::optional<std::vector<NgMenu>> m_menus;
};

} // namespace quillo
