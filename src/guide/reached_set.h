// The record offsets a walk of a guide has reached, in memory that grows with their number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

/// A set of the offsets from 0 to a file's size that a walk has reached. It takes memory in
/// proportion to the offsets it holds (a hash table) until that would pass a bit for every
/// byte of the file, and is a bitmap of the file from then on: a walk of a large guide of few
/// records holds little, and one of many tiny records no more than a bitmap.
class ReachedSet final {
public:
    /// An empty set of offsets below `fileSize`.
    explicit ReachedSet(std::size_t fileSize) : m_fileSize(fileSize) {}

    /// Adds `offset` (below the file's size); false when it was there already.
    bool insert(std::uint32_t offset);
    /// True when `offset` was added.
    bool contains(std::uint32_t offset) const;
    /// How many offsets the set holds.
    std::size_t size() const { return m_count; }
    /// True once the set is a bitmap of the file.
    bool isBitmap() const { return !m_bits.empty(); }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX; // no offset of a file below 4 GiB
    // The slot of `offset` in the table: where it is, or the empty slot it would take.
    std::size_t slotOf(std::uint32_t offset) const;
    // A table of twice the slots, or the bitmap when that would take more than the bitmap.
    void grow();

    std::size_t m_fileSize;
    std::size_t m_count = 0;
    std::vector<std::uint32_t> m_table; // open addressing; its size a power of two
    std::vector<bool> m_bits;           // a bit a byte of the file, once the table is dropped
};

} // namespace quillo
