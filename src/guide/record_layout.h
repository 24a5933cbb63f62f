// Where the parts of a record lie in a guide's stored bytes, found without decoding its texts.
#pragma once

#include "guide/byte_source.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

/// A record's stored parts: what NgEntry reads, less the decoding.
struct RecordLayout {
    /// True for a list of items, false for a page of text.
    bool isShort = false;
    /// The stored (still scrambled) body, cut to what the file holds.
    Bytes body;
    /// Where in `body` the first item's text (a list) or the first line (a text) starts; the
    /// other strings follow, each after the terminator of the one before.
    std::size_t firstString = 0;
    /// How many strings follow `firstString`: a list's items, cut to what its body can hold, or
    /// a text's lines as stored (lines that would start beyond the body are not there).
    std::size_t count = 0;
    /// A text's see-also block as NgEntry reads it: the offsets of its items, then their strings
    /// (the first at 4 * seeAlsoCount); empty for a list or a text without one.
    Bytes seeAlso;
    std::size_t seeAlsoCount = 0;
    /// The offsets the record leads to, in the order entryLinks() gives them for its NgEntry.
    std::vector<std::int32_t> links;
    /// The header's offsets, as stored: the list the record is reached from, and the records
    /// before and after it (-1 when none).
    std::int32_t parent = -1;
    std::int32_t previous = -1;
    std::int32_t next = -1;
    /// The menu and item the record belongs to, 1-based as NgEntry::menu() and
    /// NgEntry::menuItem() give them.
    int menu = 0;
    int menuItem = 0;
};

/// Reads the layout of the record at `offset` in `file`, a whole guide's bytes as stored, into
/// `layout` (whose links keep their capacity, so that a walk allocates once); false, and
/// `layout` as it was, when the record's header does not lie wholly inside the bytes or the
/// offset is below the first record. The layout's body points into `file`.
bool readRecordLayout(Bytes file, std::int32_t offset, RecordLayout& layout);

} // namespace quillo
