/*
 * Serves reads of a guide's file from its byte source until the whole file is held, then from one
 * block of memory or a mapping. The const readers first run any postponed load, which is why the
 * held state is mutable. A load that fails leaves the handle unheld, and reads keep going to the
 * source.
 */
#include "guide/guide_handle.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quillo {

std::size_t GuideHandle::readAt(std::uint64_t pos, std::span<std::uint8_t> out) const {
    holdIfAsked();
    if (!m_isHeld) return m_source ? m_source->readAt(pos, out) : 0;
    // An empty span may have a null data(), which memcpy must not be given.
    if (out.empty() || pos >= m_heldSize) return 0;
    const std::size_t n = std::min<std::uint64_t>(out.size(), m_heldSize - pos);
    std::memcpy(out.data(), m_held + pos, n);
    return n;
}

std::uint64_t GuideHandle::size() const {
    holdIfAsked();
    if (m_isHeld) return m_heldSize;
    return m_source ? m_source->size() : 0;
}

Bytes GuideHandle::held() const {
    holdIfAsked();
    return m_isHeld ? Bytes(m_held, m_heldSize) : Bytes();
}

// Clamps only the end to the held size; a start at or past it does nothing.
void GuideHandle::releaseHeld(std::uint64_t from, std::uint64_t to) const {
    if (!m_mapping || !m_isHeld || from >= m_heldSize) return;
    m_mapping->release(static_cast<std::size_t>(from),
                       static_cast<std::size_t>(std::min<std::uint64_t>(to, m_heldSize)));
}

// Takes no lock, so no other thread may be reading; spans given out by held() end here too.
void GuideHandle::close() {
    m_source.reset();
    m_holdOnFirstRead = false;
    m_isHeld = false;
    m_bytes.reset();
    m_mapping.reset();
    m_held = nullptr;
    m_heldSize = 0;
}

// Clearing the flag first keeps later reads from starting the postponed load as well.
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
    // When mapping fails, a file within the limit is still read below, while a larger one stays
    // unheld.
    if ((m_mapAtAnySize || size > kWholeFileLimit) && mapWholeFile()) return;
    if (size > kWholeFileLimit) return;
    // Not filled with zeros first: the read writes every byte that is kept.
    std::unique_ptr<std::uint8_t[]> bytes;
    try {
        bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return;
    }
    const std::size_t got =
        m_source->readAt(0, std::span(bytes.get(), static_cast<std::size_t>(size)));
    m_bytes = std::move(bytes);
    m_held = m_bytes.get();
    // The count really read becomes the size: 900 bytes got of 1000 expected make size() 900.
    m_heldSize = got;
    m_isHeld = true;
}

bool GuideHandle::mapWholeFile() const {
    std::unique_ptr<MappedBytes> mapping = m_source->map();
    if (!mapping) return false;
    m_held = mapping->bytes().data();
    m_heldSize = mapping->bytes().size();
    // Moving the pointer leaves the mapping object in place, so m_held stays valid.
    m_mapping = std::move(mapping);
    m_isHeld = true;
    return true;
}

} // namespace quillo
