// A guide's open file as the guide and its entries share it: read through its byte source, or
// held whole in memory once it has been read in one go.
#pragma once

#include "guide/byte_source.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace quillo {

/// A guide's open file, shared by the guide and its entries; after close() every read gives 0
/// bytes.
class GuideHandle final {
public:
    /// Files up to this size are read whole by holdWholeFile(); larger ones are mapped, and read
    /// piece by piece as their records are wanted where they cannot be mapped.
    static constexpr std::uint64_t kWholeFileLimit = std::uint64_t{512} << 20;

    explicit GuideHandle(std::unique_ptr<ByteSource> source) : m_source(std::move(source)) {}

    /// Copies up to out.size() bytes from `pos`; returns how many were copied (0 at or past the
    /// end, and after close()).
    std::size_t readAt(std::uint64_t pos, std::span<std::uint8_t> out) const;
    /// The number of bytes the file holds (0 after close()); once the file is held, the bytes
    /// that were read, which a file that shrank while it was read makes fewer.
    std::uint64_t size() const;
    /// True until close().
    bool isOpen() const { return m_source != nullptr; }
    /// Releases the file and the bytes held of it.
    void close();

    /// Reads the whole file into memory with one read, so that every later read is a copy (or
    /// a view, through held()) of bytes already there; a file larger than kWholeFileLimit is
    /// mapped instead. Does nothing when the memory or the mapping cannot be had: reads then go
    /// to the file as before.
    void holdWholeFile();
    /// Makes holdWholeFile() map the file at any size (and read it when it cannot be mapped), for
    /// a process that reads one guide once: the pages come straight from the system's cache.
    void mapAtAnySize() { m_mapAtAnySize = true; }
    /// As holdWholeFile(), but done by the first readAt(), size() or held() that follows (from
    /// any thread, once): a guide is opened without reading what only its entries need.
    void holdWholeFileOnFirstRead() { m_holdOnFirstRead = m_source != nullptr && !m_isHeld; }
    /// The whole file when it has been read whole or mapped and the file is open; empty
    /// otherwise.
    Bytes held() const;
    /// True when held() is a mapping of the file (not bytes read into memory).
    bool heldIsMapped() const {
        holdIfAsked();
        return m_isHeld && m_mapping != nullptr;
    }
    /// Gives the memory of held bytes [from, to) back to the system while they stay readable,
    /// when the file is mapped (the pages are read again from the system's cache if touched);
    /// nothing when it was read into memory or is not held.
    void releaseHeld(std::uint64_t from, std::uint64_t to) const;

private:
    /// Reads the whole file when holdWholeFileOnFirstRead() asked for it and nobody has yet.
    void holdIfAsked() const;
    void readWholeFile() const;
    // Maps the file; false when it cannot be mapped.
    bool mapWholeFile() const;

    std::unique_ptr<ByteSource> m_source;
    // Filled once, by holdWholeFile() or the first read after holdWholeFileOnFirstRead().
    mutable std::unique_ptr<std::uint8_t[]> m_bytes;
    mutable std::unique_ptr<MappedBytes> m_mapping;
    mutable const std::uint8_t* m_held = nullptr; // m_bytes or the mapping's
    mutable std::size_t m_heldSize = 0;           // how many bytes the read gave or were mapped
    mutable bool m_isHeld = false;
    bool m_holdOnFirstRead = false;
    bool m_mapAtAnySize = false;
    mutable std::once_flag m_holdOnce;
};

} // namespace quillo
