// One decoded entry of a guide: a list of items (short entry) or a page of text (long entry).
#pragma once

#include "guide/byte_source.h"
#include "guide/oem.h"
#include "guide/text_style.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace quillo {

/// Entry offsets: -1 means none; records start at kFirstRecord, after the file header and credits.
inline constexpr std::int32_t kNoEntry = -1;
inline constexpr std::int32_t kFirstRecord = 378;
inline constexpr std::size_t kRecordHeaderSize = 26;

/// A decoded entry. A plain value: copies share nothing, so reading a copy leaves the original as
/// it was. A record that cannot be read (an offset below the first record, or a header that does
/// not lie wholly inside the file) gives an empty long entry with an empty `cHeader`.
class NgEntry final {
public:
    using Items = std::vector<std::u16string>;

    NgEntry() = default;
    /// Reads the record at `offset` of `file` at once.
    NgEntry(std::int32_t offset, std::shared_ptr<const GuideHandle> file, bool windows = true,
            const CodePageTable* table = nullptr);

    /// Replaces everything the record at `offset` sets; returns the object.
    NgEntry& Read(std::int32_t offset);

    /// True when a record header was read in full.
    bool isRecord() const { return cHeader.size() == kRecordHeaderSize; }
    /// The item texts of a short entry (empty for a long one).
    const Items& items() const;
    /// The text of a long entry, CR LF after every line (empty for a short one).
    const std::u16string& text() const;
    /// The style runs of item `i` of a short entry (none when itemStyles() does not reach it).
    const StyleRuns& itemStyles(std::size_t i) const;

    /// Where the record starts in the file.
    std::int32_t offset() const { return nOffset; }
    /// True for a list of items, false for a page of text.
    bool isShort() const { return lShort; }
    /// The record header as stored (26 bytes), empty when the record could not be read.
    const std::string& header() const { return cHeader; }
    /// The entry offsets the items of a short entry lead to, parallel to items() (-1: nowhere).
    const std::vector<std::int32_t>& itemOffsets() const { return aOffset; }
    /// The menu the entry belongs to, 1-based (0 when none).
    int menu() const { return nTopMenu; }
    /// The item of menu() the entry belongs to, 1-based (0 when none).
    int menuItem() const { return nSubMenu; }
    /// The offset of the list this entry is reached from (-1 when none).
    std::int32_t parent() const { return nFrom; }
    /// The line of parent() that leads here, 1-based (0 when none).
    int parentLine() const { return nShort; }
    /// The offset of the entry after this one (-1 when none).
    std::int32_t next() const { return nNext; }
    /// The offset of the entry before this one (-1 when none).
    std::int32_t previous() const { return nPrev; }
    /// The see-also texts of a long entry.
    const Items& seeAlso() const { return aSeeAlso; }
    /// The entry offsets the see-also texts lead to, parallel to seeAlso().
    const std::vector<std::int32_t>& seeAlsoOffsets() const { return aSeeOff; }
    /// The formatting of a long entry's text(), in offsets of the whole text (CR LF counted,
    /// never inside a run: formatting ends with its line). Empty when the text has none.
    const StyleRuns& textStyles() const { return aStyles; }
    /// The formatting of a short entry's items, each in offsets of its own item text: empty when
    /// no item has any, otherwise one (possibly empty) entry per item, parallel to items().
    const std::vector<StyleRuns>& itemStyles() const { return aItemStyles; }

    std::shared_ptr<const GuideHandle> nHandle;
    bool lWindows = true;
    const CodePageTable* codePage = nullptr; // null: code page 437
    bool lShort = false;
    std::string cHeader;
    std::variant<std::u16string, Items> aContainer;
    std::vector<std::int32_t> aOffset;
    int nTopMenu = 0;
    int nSubMenu = 0;
    std::int32_t nOffset = kNoEntry;
    std::int32_t nFrom = kNoEntry;
    int nShort = 0;
    std::int32_t nNext = kNoEntry;
    std::int32_t nPrev = kNoEntry;
    Items aSeeAlso;
    std::vector<std::int32_t> aSeeOff;
    StyleRuns aStyles;
    std::vector<StyleRuns> aItemStyles;

private:
    const CodePageTable& table() const;
    void readShort(Bytes body, int count);
    void readLong(Bytes body, int count, int seeAlsoPos);
};

} // namespace quillo
