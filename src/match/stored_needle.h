// A fixed pattern looked for in a record's stored bytes, so that only records that may hold a
// match are decoded.
#pragma once

#include "guide/oem.h"
#include "guide/record_layout.h"
#include "match/matcher.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillo {

/// Tells from a record's stored bytes whether its items or lines may hold a match of a fixed
/// pattern. Unscrambling (XOR 0x1A) maps every byte to one byte, so each character of the
/// pattern becomes the set of stored bytes whose character, read through the code page,
/// matches it; strings with a caret or a blank run, the only bytes that do not stand for one
/// character each, are decoded (to OEM bytes, not to text) and looked at again. It never says
/// no for a record whose decoded lines hold a match; it may say yes for one that does not.
class StoredNeedle final {
public:
    /// The needle of `matcher` read through `table`, or nothing when the pattern is not a fixed
    /// string or is empty.
    static std::optional<StoredNeedle> make(const Matcher& matcher, const CodePageTable& table);

    /// False only when no item or line of `record` can hold a match.
    bool mayMatch(const RecordLayout& record) const;

private:
    using ByteSet = std::array<bool, 256>;
    StoredNeedle() = default;
    // True when the bytes at `data` hold the pattern, each position's byte in `sets`.
    bool holds(const std::uint8_t* data, std::size_t size, const std::vector<ByteSet>& sets) const;
    // True when a string with a caret or a blank run, decoded, holds the pattern.
    bool decodedStringsHold(Bytes region) const;
    // False when the stored strings cannot show a character of the pivot position.
    bool pivotMayShow(Bytes stored) const;

    std::vector<ByteSet> m_stored;           // per pattern position: the stored bytes that match it
    std::vector<ByteSet> m_oem;              // the same, by unscrambled byte
    std::size_t m_pivot = 0;                 // the position whose bytes are looked for first
    std::vector<std::uint8_t> m_pivotStored; // the stored bytes of the pivot, when few
};

} // namespace quillo
