// How much of a mapped guide a scan keeps in memory: about one window, however large the guide.
#pragma once

#include "guide/byte_source.h"
#include "guide/record_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

class NgFile;

/// How much a window holds, and in what blocks it counts.
struct ResidentLimits {
    /// The bytes held before memory goes back; 0: nothing goes back.
    std::size_t windowBytes = std::size_t{8} << 20;
    /// Memory is counted and given back in blocks of this many bytes (and whole pages): one
    /// byte read of a mapped file may bring in as much as a huge page around it.
    std::size_t blockBytes = std::size_t{2} << 20;
    /// A file up to this size stays resident as a scan reads it: it takes no more memory than
    /// the process may have, and a scan that reads it again does not read its pages in again.
    std::size_t wholeUpTo = std::size_t{32} << 20;
};

/// Follows a scan through the stored bytes of a guide whose file is mapped, and gives the
/// memory of the bytes it has read back to the system before the blocks it has read since
/// last exceed a window, so that the scan holds about one window of the file whatever its size
/// and whatever order it reads in. A byte read again is read from the system's cache: the scan
/// stays right, only slower. Over bytes that are not the guide's mapping (read into memory, or
/// a copy) it gives nothing back.
class ResidentWindow final {
public:
    /// Gives nothing back.
    ResidentWindow() = default;
    /// For a scan of `file`, which gives memory back only when it is `ng`'s mapped file; a
    /// window smaller than a block holds one block.
    ResidentWindow(const NgFile& ng, Bytes file, const ResidentLimits& limits = {});

    /// The scan has read (or is about to read) `size` bytes from position `pos` of the file.
    void reached(std::uint64_t pos, std::uint64_t size);
    /// The scan has read the record at `offset`, whose layout readRecordLayout() read from the
    /// file: its header and body.
    void reachedRecord(std::int32_t offset, const RecordParts& record);
    /// The memory of every byte read so far goes back now.
    void releaseAll();
    /// How many bytes a scan of the whole file reads before it tells the window: a block, up to
    /// `most`.
    std::size_t chunkBytes(std::size_t most) const {
        return m_ng ? static_cast<std::size_t>(std::min<std::uint64_t>(m_block, most)) : most;
    }
    /// How many times memory was given back.
    std::size_t releases() const { return m_releases; }

private:
    const NgFile* m_ng = nullptr; // null: nothing is given back
    const std::uint8_t* m_file = nullptr;
    std::uint64_t m_block = 1;
    std::size_t m_blockLimit = 0; // blocks held before memory goes back
    // The bytes read since memory was last given back: their extent and their blocks.
    std::uint64_t m_low = UINT64_MAX;
    std::uint64_t m_high = 0;
    std::vector<std::uint64_t> m_blocks;
    std::size_t m_releases = 0;
};

} // namespace quillo
