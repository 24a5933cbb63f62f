/*
 * Keeps offsets in an open-addressed hash table and moves them to a bitmap once a larger table
 * would cost more. insert() starts that change through grow(), and a non-empty m_bits tells
 * insert() and contains() which form is live. m_count needs no update in grow(), which only
 * rearranges what is held.
 */
#include "guide/reached_set.h"

namespace quillo {

bool ReachedSet::insert(std::uint32_t offset) {
    if (!m_bits.empty()) {
        if (m_bits[offset]) return false;
        m_bits[offset] = true;
        ++m_count;
        return true;
    }
    // At most half full, so that a look-up ends after a few slots.
    if (2 * (m_count + 1) > m_table.size()) {
        grow();
        // grow() may have dropped the table, which slotOf() cannot probe when empty; this second
        // call ends in the bitmap branch.
        if (!m_bits.empty()) return insert(offset);
    }
    const std::size_t slot = slotOf(offset);
    if (m_table[slot] == offset) return false;
    m_table[slot] = offset;
    ++m_count;
    return true;
}

bool ReachedSet::contains(std::uint32_t offset) const {
    if (!m_bits.empty()) return offset < m_bits.size() && m_bits[offset];
    return !m_table.empty() && m_table[slotOf(offset)] == offset;
}

std::size_t ReachedSet::slotOf(std::uint32_t offset) const {
    const std::size_t mask = m_table.size() - 1;
    // Fibonacci hashing spreads offsets that differ by record sizes over the whole table.
    std::size_t slot =
        static_cast<std::size_t>((std::uint64_t{offset} * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (m_table[slot] != kEmpty && m_table[slot] != offset)
        slot = (slot + 1) & mask;
    return slot;
}

void ReachedSet::grow() {
    const std::size_t slots = m_table.empty() ? 64 : 2 * m_table.size();
    std::vector<std::uint32_t> old = std::move(m_table);
    // For a 1000-byte file the limit is 381 bytes: 64 slots (256 bytes) fit, 128 (512 bytes) do
    // not.
    if (slots * sizeof(std::uint32_t) > m_fileSize / 8 + 256) {
        m_bits.assign(m_fileSize, false);
        for (const std::uint32_t offset : old)
            if (offset != kEmpty) m_bits[offset] = true;
        return;
    }
    m_table.assign(slots, kEmpty);
    for (const std::uint32_t offset : old)
        if (offset != kEmpty) m_table[slotOf(offset)] = offset;
}

} // namespace quillo
