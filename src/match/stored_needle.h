// A fixed pattern looked for in a record's stored bytes, so that only records that may hold a
// match are decoded.
#pragma once

#include "guide/oem.h"
#include "guide/record_layout.h"
#include "guide/resident_window.h"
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

    /// Which characters of a code page, by their OEM bytes, one position of a pattern matches.
    using OemSet = std::array<bool, 256>;
    /// The fixed pattern whose position i matches the OEM bytes of `positions[i]`, for a search
    /// that compares characters by rules of its own; nothing when `positions` is empty. A match
    /// must lie inside one item or line, as for make().
    static std::optional<StoredNeedle> fromPositions(std::vector<OemSet> positions);

    /// Alike when each position matches the same OEM bytes: they let the same records through.
    bool operator==(const StoredNeedle& other) const { return m_oem == other.m_oem; }

    /// What the escapes of one guide's stored bytes may show of the pattern, and where in
    /// those bytes a match may lie, found once for the guide so that records need not be
    /// searched for escapes that the guide lacks, nor at all when no such place lies in them.
    struct GuideEscapes {
        std::vector<bool> pivotShown; ///< per pivot: some escape of the guide may show it
        /// Ascending places in `file` of the stored bytes of the character of the pattern that
        /// is rarest in the guide, where a match may have that character; nothing when escapes
        /// may show every character few enough stored bytes stand for, or when that character
        /// stands in more than one place in 64 of the guide (the list would pass over little) or
        /// in more than about a million places (the list would take more memory than the scan).
        std::optional<std::vector<std::size_t>> candidates;
        Bytes file; ///< the guide's bytes the candidates lie in
    };
    /// What the escapes of a guide's stored bytes show, whatever the pattern: found once and
    /// shared by the needles of one search.
    struct EscapeScan {
        OemSet shown{};         ///< the characters of its character escapes
        bool blankRuns = false; ///< it has blank runs
    };
    /// The escape scan of the guide whose whole stored bytes are `file`; the bytes read are told
    /// to `window`, when given, as they are read.
    static EscapeScan scanEscapes(Bytes file, ResidentWindow* window = nullptr);
    /// The escapes of the guide whose whole stored bytes are `file`; the bytes read are told to
    /// `window`, when given, as they are read.
    GuideEscapes escapesOf(Bytes file, ResidentWindow* window = nullptr) const {
        return escapesOf(file, scanEscapes(file, window), window);
    }
    /// escapesOf() with the guide's escape scan made already.
    GuideEscapes escapesOf(Bytes file, const EscapeScan& scan,
                           ResidentWindow* window = nullptr) const;
    /// True when `guide` says that no record of its bytes can hold a match.
    static bool holdsNoMatch(const GuideEscapes& guide) {
        return guide.candidates && guide.candidates->empty();
    }

    /// False only when no item or line of `record` can hold a match; `guide` is what
    /// escapesOf() gave for the record's guide.
    bool mayMatch(const RecordLayout& record, const GuideEscapes& guide) const;

    /// False only when the one string `stored` (an item or a line as stored, its terminator left
    /// out) cannot hold a match; it says yes only when the string, decoded, holds the pattern's
    /// characters (whole words and whole lines are the matcher's to check).
    bool mayHold(Bytes stored) const;
    /// mayHold() of a string known to hold no caret and no blank run: each of its stored bytes
    /// stands for one character.
    bool plainHolds(Bytes stored) const { return holds(stored.data(), stored.size(), m_stored); }
    /// False when the one string `stored` (escapes and all) cannot show some of the pattern's
    /// rarest characters; `guide` is what escapesOf() gave for its guide. Cheaper than decoding
    /// it, and a string that can show them all may still hold no match.
    bool mayShowAll(Bytes stored, const GuideEscapes& guide) const {
        return showsEveryPivot(stored, guide);
    }

private:
    using ByteSet = std::array<bool, 256>;
    // A position of the pattern whose characters are looked for before the whole pattern.
    struct Pivot {
        std::size_t position = 0;
        std::vector<std::uint8_t> storedBytes; // its stored bytes, when few enough for memchr
    };
    StoredNeedle() = default;
    // True when the bytes at `data` hold the pattern, each position's byte in `sets`.
    bool holds(const std::uint8_t* data, std::size_t size, const std::vector<ByteSet>& sets) const;
    // False when the stored strings cannot show a character of pivot `index`.
    bool mayShow(Bytes stored, std::size_t index, const GuideEscapes& guide) const;
    // False when the stored strings cannot show a character of some pivot.
    bool showsEveryPivot(Bytes stored, const GuideEscapes& guide) const;
    // True when the blank runs or character escapes of `stored` may show a character of `pivot`.
    bool escapesShow(Bytes stored, const Pivot& pivot) const;
    // The candidates of escapesOf(): `shown` are the characters the guide's escapes show,
    // `blankRuns` whether it has blank runs.
    std::optional<std::vector<std::size_t>>
    candidatesIn(Bytes file, const ByteSet& shown, bool blankRuns, ResidentWindow* window) const;
    // The places in m_distinct, those whose stored bytes `file` holds fewest of (by a sample)
    // first; the bytes sampled are told to `window`.
    std::vector<std::size_t> byRarity(Bytes file, ResidentWindow* window) const;
    // True when the stored bytes, blank runs and character escapes of `string` may show every
    // character of the pattern; `order` is what byRarity() gave for its guide.
    bool showsEveryCharacter(Bytes string, const std::vector<std::size_t>& order) const;
    // True when a string with a caret or a blank run, decoded, holds the pattern.
    bool decodedStringsHold(Bytes region, const GuideEscapes& guide) const;
    // decodedStringsHold() looking at every string with a caret or a blank run.
    bool escapedStringsHold(Bytes region, const GuideEscapes& guide) const;
    // True when the string at the start of `string`, decoded, holds the pattern.
    bool decodedHolds(Bytes string) const;

    std::vector<ByteSet> m_stored; // per pattern position: the stored bytes that match it
    std::vector<ByteSet> m_oem;    // the same, by unscrambled byte
    std::vector<Pivot> m_pivots;   // the rarest first; never empty
    // Per position whose set differs from every earlier one's: its place, and its stored bytes.
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> m_distinct;
};

} // namespace quillo
