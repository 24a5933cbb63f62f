// One decoded entry of a guide: a list of items (short entry) or a page of text (long entry).
#pragma once

#include "guide/guide_handle.h"
#include "guide/oem.h"
#include "guide/record_layout.h"
#include "guide/text_list.h"
#include "guide/text_style.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillo {

/// The entry a stored link leads to: offsets below the first record hold no entry (real guides
/// store 0 there for "none"), so they give kNoEntry.
inline std::int32_t linkTarget(std::int32_t offset) {
    return offset < kFirstRecord ? kNoEntry : offset;
}

/// A decoded entry. A plain value: copies share nothing, so reading a copy leaves the original as
/// it was. A record that cannot be read (an offset below the first record, or a header that does
/// not lie wholly inside the file) gives an empty long entry with an empty `header()`.
class NgEntry final {
public:
    NgEntry() = default;
    /// Reads the record at `offset` of `file` at once, its texts through `table` (code page 437
    /// when null).
    NgEntry(std::int32_t offset, std::shared_ptr<const GuideHandle> file,
            const CodePageTable* table = nullptr);

    /// Replaces everything the record at `offset` sets; returns the object. Running out of memory
    /// (std::bad_alloc, the one exception the reader lets through) leaves the entry as it was.
    NgEntry& read(std::int32_t offset);
    /// As read(), keeping the memory the entry's texts and lists had for those of the new one:
    /// a walk that reads entry after entry into one object allocates little. Running out of
    /// memory half way leaves an empty entry, not the one that was there.
    NgEntry& readOver(std::int32_t offset);

    /// The offsets the record at `offset` of `file` leads to, as entryLinks() (guide_walk.h)
    /// gives them for the entry read there, found without decoding its texts.
    static std::vector<std::int32_t> linksAt(std::int32_t offset,
                                             std::shared_ptr<const GuideHandle> file);

    /// Reads the layout of the record at `offset` of `file` into `layout`, as readRecordLayout()
    /// reads it from a whole file's bytes, from the bytes the file holds or else from the file
    /// itself; false, and `layout` as it was, when no record header lies there. The layout's body
    /// points into the held bytes or into a buffer of the thread, valid until the thread reads
    /// its next record.
    static bool layoutAt(std::int32_t offset, std::shared_ptr<const GuideHandle> file,
                         RecordLayout& layout);

    /// Calls `visit` with the style of each run that the entry read at `offset` of `file` has in
    /// its textStyles() or itemStyles(), in order, found by following the style escapes alone:
    /// no text is decoded. The see-also texts are not looked at.
    static void forEachStyleAt(std::int32_t offset, std::shared_ptr<const GuideHandle> file,
                               const std::function<void(const TextStyle&)>& visit);

    /// True when a record header was read in full.
    bool isRecord() const { return m_isRecord; }
    /// The item texts of a short entry (empty for a long one).
    const TextList& items() const;
    /// The text of a long entry, CR LF after every line (empty for a short one).
    const std::u16string& text() const;
    /// The style runs of item `i` of a short entry (none when itemStyles() does not reach it).
    const StyleRuns& itemStyles(std::size_t i) const;

    /// Where the record starts in the file.
    std::int32_t offset() const { return m_offset; }
    /// True for a list of items, false for a page of text.
    bool isShort() const { return m_isShort; }
    /// The record header as stored (26 bytes), empty when the record could not be read.
    std::string_view header() const {
        return {m_header.data(), m_isRecord ? kRecordHeaderSize : 0};
    }
    /// The entry offsets the items of a short entry lead to, parallel to items() (-1: nowhere).
    const std::vector<std::int32_t>& itemOffsets() const { return m_itemOffsets; }
    /// The menu the entry belongs to, 1-based (0 when none).
    int menu() const { return m_menu; }
    /// The item of menu() the entry belongs to, 1-based (0 when none).
    int menuItem() const { return m_menuItem; }
    /// The offset of the list this entry is reached from (-1 when none).
    std::int32_t parent() const { return m_parent; }
    /// The line of parent() that leads here, 1-based (0 when none).
    int parentLine() const { return m_parentLine; }
    /// The offset of the entry after this one (-1 when none).
    std::int32_t next() const { return m_next; }
    /// The offset of the entry before this one (-1 when none).
    std::int32_t previous() const { return m_previous; }
    /// The see-also texts of a long entry.
    const TextList& seeAlso() const { return m_seeAlso; }
    /// The entry offsets the see-also texts lead to, parallel to seeAlso().
    const std::vector<std::int32_t>& seeAlsoOffsets() const { return m_seeAlsoOffsets; }
    /// The formatting of a long entry's text(), in offsets of the whole text (CR LF counted,
    /// never inside a run: formatting ends with its line). Empty when the text has none.
    const StyleRuns& textStyles() const { return m_textStyles; }
    /// The formatting of a short entry's items, each in offsets of its own item text: empty when
    /// no item has any, otherwise one (possibly empty) entry per item, parallel to items().
    const std::vector<StyleRuns>& itemStyles() const { return m_itemStyles; }

private:
    const CodePageTable& table() const;
    // Reads the record at `offset` into a default entry.
    void readRecord(std::int32_t offset);
    // The bytes from the record at `offset` on (its header at least), or none when no record
    // can start there.
    Bytes recordAt(std::int32_t offset) const;
    // The record's first bytes, read from a file that is not held into a buffer kept for the
    // thread.
    Bytes readRecordBytes(std::uint64_t pos, std::uint64_t left) const;
    // The body of the record whose first bytes are `record`, read on when they do not hold it:
    // the thread's buffer may then move, so nothing of `record` may be read afterwards.
    Bytes recordBody(Bytes record, std::uint64_t pos, const RecordHeader& header) const;
    static std::vector<std::uint8_t>& recordBuffer();
    // Where the ends of a list's texts are gathered, kept for the thread.
    static std::vector<std::uint32_t>& endBuffer();
    // Makes the entry an empty one, keeping the memory of its texts and lists.
    void clearKeepingMemory();
    void readShort(const RecordParts& parts);
    void readLong(const RecordParts& parts);

    std::shared_ptr<const GuideHandle> m_file;
    const CodePageTable* m_table = nullptr; // null: code page 437
    bool m_isShort = false;
    std::array<char, kRecordHeaderSize> m_header{}; // kept in the entry: no allocation
    bool m_isRecord = false;
    std::variant<std::u16string, TextList> m_content;
    std::vector<std::int32_t> m_itemOffsets;
    int m_menu = 0;
    int m_menuItem = 0;
    std::int32_t m_offset = kNoEntry;
    std::int32_t m_parent = kNoEntry;
    int m_parentLine = 0;
    std::int32_t m_next = kNoEntry;
    std::int32_t m_previous = kNoEntry;
    TextList m_seeAlso;
    std::vector<std::int32_t> m_seeAlsoOffsets;
    StyleRuns m_textStyles;
    std::vector<StyleRuns> m_itemStyles;
};

} // namespace quillo
