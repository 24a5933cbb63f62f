// Where the parts of a record lie in a guide's stored bytes, found without decoding its texts:
// the one reader of a record's header and of the slots of its items and see-also texts.
#pragma once

#include "guide/byte_source.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

/// Entry offsets: -1 means none; records start at kFirstRecord, after the file header and credits.
inline constexpr std::int32_t kNoEntry = -1;
inline constexpr std::int32_t kFirstRecord = 378;
inline constexpr std::size_t kRecordHeaderSize = 26;

/// True when a record can start at `offset` of a file of `fileSize` bytes: at or after the first
/// record, with its whole header inside the file.
inline bool holdsRecordHeader(std::uint64_t fileSize, std::int32_t offset) {
    return offset >= kFirstRecord && fileSize >= kRecordHeaderSize &&
           static_cast<std::uint64_t>(offset) <= fileSize - kRecordHeaderSize;
}

/// A record's header, decoded.
struct RecordHeader {
    /// True for a list of items, false for a page of text.
    bool isShort = false;
    /// The body's length, count of items or lines and see-also position, as stored (a damaged
    /// record may store negative ones).
    int bodyLength = 0;
    int count = 0;
    int seeAlsoPos = 0;
    /// The line of `parent` that leads here, and the menu and item the record belongs to, all
    /// 1-based (0 when none).
    int parentLine = 0;
    int menu = 0;
    int menuItem = 0;
    /// The list the record is reached from, and the records before and after it (-1 when none).
    std::int32_t parent = kNoEntry;
    std::int32_t previous = kNoEntry;
    std::int32_t next = kNoEntry;

    /// How many bytes of body follow the header when `left` bytes do: the stored length, cut to
    /// what the file holds.
    std::size_t bodySize(std::uint64_t left) const;
};

/// Decodes the header at the start of `header` (kRecordHeaderSize bytes; missing ones read as 0).
RecordHeader readRecordHeader(Bytes header);

/// Where a record's strings and links lie in its body, which is cut to what the file holds.
struct RecordParts {
    /// True for a list of items, false for a page of text.
    bool isShort = false;
    /// The stored (still scrambled) body.
    Bytes body;
    /// Where in `body` the first item's text (a list) or the first line (a text) starts; the
    /// other strings follow, each after the terminator of the one before.
    std::size_t firstString = 0;
    /// How many strings follow `firstString`: a list's items, cut to what its body can hold (each
    /// takes a 6-byte slot and at least a terminator), or a text's lines as stored (lines that
    /// would start beyond the body are not there).
    std::size_t count = 0;
    /// A text's see-also block: the offsets of its items, then their strings (the first at
    /// 4 * seeAlsoCount), the count cut as a list's is (4 bytes and a terminator each); empty for
    /// a list or a text without one.
    Bytes seeAlso;
    std::size_t seeAlsoCount = 0;

    /// The entry item `i` (below count) of a list leads to, as stored.
    std::int32_t itemOffset(std::size_t i) const;
    /// The entry see-also text `i` (below seeAlsoCount) of a text leads to, as stored.
    std::int32_t seeAlsoOffset(std::size_t i) const;
    /// Puts the offsets the record leads to at the end of `links`, in the order entryLinks()
    /// gives them: items or see-also texts, then `header`'s previous and next; none is -1.
    void appendLinks(const RecordHeader& header, std::vector<std::int32_t>& links) const;
};

/// The parts of the record whose header is `header` and whose body, cut to what the file holds,
/// is `body`.
RecordParts recordParts(const RecordHeader& header, Bytes body);

/// A record's stored parts and header: what NgEntry reads, less the decoding.
struct RecordLayout : RecordParts {
    /// The offsets the record leads to, in the order entryLinks() gives them for its NgEntry.
    std::vector<std::int32_t> links;
    /// The header's offsets, as stored: the list the record is reached from, and the records
    /// before and after it (-1 when none).
    std::int32_t parent = kNoEntry;
    std::int32_t previous = kNoEntry;
    std::int32_t next = kNoEntry;
    /// The menu and item the record belongs to, 1-based as NgEntry::menu() and
    /// NgEntry::menuItem() give them.
    int menu = 0;
    int menuItem = 0;
};

/// Fills `layout` (whose links keep their capacity) with the layout of the record whose header is
/// `header` and whose body, cut to what the file holds, is `body`; the layout's body points into
/// `body`.
void fillRecordLayout(const RecordHeader& header, Bytes body, RecordLayout& layout);

/// Reads the layout of the record at `offset` in `file`, a whole guide's bytes as stored, into
/// `layout` (whose links keep their capacity, so that a walk allocates once); false, and
/// `layout` as it was, when the record's header does not lie wholly inside the bytes or the
/// offset is below the first record. The layout's body points into `file`.
bool readRecordLayout(Bytes file, std::int32_t offset, RecordLayout& layout);

} // namespace quillo
