// Random guides for tests that compare two ways of reading or searching the same guide: words
// with escapes and blank runs inside them, links that lead anywhere, damaged records now and then.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quillo::testing {

class RandomGuide final {
public:
    explicit RandomGuide(std::uint32_t seed) : m_rng(seed) {}

    /// A number from `lo` to `hi`, both included, from the guide's own sequence.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    /// The bytes of a new guide: one to eight texts (some with a see-also reference, chained
    /// or not), one to eight lists, none to three menus; one record in five has a body length
    /// that reaches into the next record or past the end.
    std::vector<std::uint8_t> build();

    /// How many entries the last build() wrote.
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    /// The offset of entry `i` of those the last build() wrote.
    std::int32_t entryOffset(int i) const { return m_entries[static_cast<std::size_t>(i)]; }

    /// Words of a few letters with style escapes, character escapes, carets and blank runs
    /// inside them as often as between them, and bytes that some code pages show as letters
    /// or line breaks.
    std::string line();

private:
    std::mt19937 m_rng;
    std::vector<std::int32_t> m_entries; // the offsets of the entries build() wrote
};

} // namespace quillo::testing
