#include "guide/resident_window.h"

#include "guide/ng_file.h"

#include <algorithm>

namespace quillo {

ResidentWindow::ResidentWindow(const NgFile& ng, Bytes file, const ResidentLimits& limits) {
    // Only the guide's own mapping is given back: memory of a copy would lose its bytes.
    const Bytes stored = ng.storedBytes();
    if (limits.windowBytes == 0 || file.size() <= limits.wholeUpTo ||
        file.data() != stored.data() || !ng.storedBytesAreMapped())
        return;
    m_ng = &ng;
    m_file = file.data();
    m_block = std::max<std::size_t>(limits.blockBytes, 1);
    m_blockLimit = std::max<std::size_t>(1, limits.windowBytes / m_block);
    m_blocks.reserve(m_blockLimit + 1);
}

void ResidentWindow::reached(std::uint64_t pos, std::uint64_t size) {
    if (!m_ng || size == 0) return;
    const std::uint64_t first = pos / m_block;
    const std::uint64_t last = (pos + size - 1) / m_block;
    for (std::uint64_t block = first; block <= last; ++block) {
        if (std::find(m_blocks.begin(), m_blocks.end(), block) != m_blocks.end()) continue;
        // The blocks read before go back; the one read now stays.
        if (m_blocks.size() >= m_blockLimit) releaseAll();
        m_blocks.push_back(block);
    }
    m_low = std::min(m_low, pos);
    m_high = std::max(m_high, pos + size);
}

void ResidentWindow::reachedRecord(std::int32_t offset, const RecordParts& record) {
    if (!m_ng || offset < 0) return;
    const auto start = static_cast<std::uint64_t>(offset);
    const std::uint64_t end =
        record.body.empty()
            ? start + kRecordHeaderSize
            : static_cast<std::uint64_t>(record.body.data() - m_file) + record.body.size();
    reached(start, end > start ? end - start : kRecordHeaderSize);
}

void ResidentWindow::releaseAll() {
    if (!m_ng) return;
    if (m_low < m_high) {
        // Whole blocks: the reads brought in the blocks around them.
        m_ng->releaseStored(m_low / m_block * m_block, (m_high + m_block - 1) / m_block * m_block);
        ++m_releases;
    }
    m_low = UINT64_MAX;
    m_high = 0;
    m_blocks.clear();
}

} // namespace quillo
