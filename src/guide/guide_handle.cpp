#include "guide/guide_handle.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quillo {

std::size_t GuideHandle::readAt(std::uint64_t pos, std::span<std::uint8_t> out) const {
    holdIfAsked();
    if (!m_isHeld) return m_source ? m_source->readAt(pos, out) : 0;
    // An empty span may have a null data(), which memcpy must not be given.
    if (out.empty() || pos >= m_bytes.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(out.size(), m_bytes.size() - pos);
    std::memcpy(out.data(), m_bytes.data() + pos, n);
    return n;
}

std::uint64_t GuideHandle::size() const {
    holdIfAsked();
    if (m_isHeld) return m_bytes.size();
    return m_source ? m_source->size() : 0;
}

Bytes GuideHandle::held() const {
    holdIfAsked();
    return m_isHeld ? Bytes(m_bytes) : Bytes();
}

void GuideHandle::close() {
    m_source.reset();
    m_holdOnFirstRead = false;
    m_isHeld = false;
    std::vector<std::uint8_t>().swap(m_bytes);
}

void GuideHandle::holdWholeFile() {
    m_holdOnFirstRead = false;
    readWholeFile();
}

void GuideHandle::holdIfAsked() const {
    // Entries on several threads may share the handle: one of them reads, the others wait.
    if (m_holdOnFirstRead) std::call_once(m_holdOnce, [this] { readWholeFile(); });
}

void GuideHandle::readWholeFile() const {
    if (!m_source || m_isHeld) return;
    const std::uint64_t size = m_source->size();
    if (size > kWholeFileLimit) return;
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return;
    }
    bytes.resize(m_source->readAt(0, bytes));
    m_bytes = std::move(bytes);
    m_isHeld = true;
}

} // namespace quillo
