// Where the reader's bytes come from: a file opened read-only, or bytes in memory.
#pragma once

#include "guide/open_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace quillo {

/// A view of stored bytes.
using Bytes = std::span<const std::uint8_t>;

/// A file's bytes mapped into memory, read-only, for as long as the object lives.
class MappedBytes {
public:
    virtual ~MappedBytes() = default;
    /// The bytes the file held when it was mapped.
    virtual Bytes bytes() const = 0;
    /// Gives the memory of bytes [from, to) back to the system, the rest of their first and last
    /// pages included; the bytes stay readable and are read again from the file's cache when
    /// next touched. Nothing where the system cannot do that.
    virtual void release(std::size_t /*from*/, std::size_t /*to*/) const {}
};

/// Random-access bytes; every read names its absolute position.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    /// The source's bytes mapped into memory, or null when they cannot be (bytes held in memory
    /// already, an empty file, a system that does not map, a mapping refused).
    virtual std::unique_ptr<MappedBytes> map() const { return nullptr; }
    /// Copies up to out.size() bytes from `pos`; returns how many were copied (0 at or past the
    /// end).
    virtual std::size_t readAt(std::uint64_t pos, std::span<std::uint8_t> out) const = 0;
    /// The number of bytes the source holds.
    virtual std::uint64_t size() const = 0;
};

/// A file opened for reading (never null), or why it could not be opened.
using OpenedSource = std::variant<std::unique_ptr<ByteSource>, OpenError>;

/// Opens `path` read-only; the reason when it is missing, not a regular file or may not be read.
OpenedSource openFileSource(const std::string& path);

/// A source over bytes held in memory.
std::unique_ptr<ByteSource> memorySource(std::vector<std::uint8_t> bytes);

/// True when a regular file (or a link to one) exists at `path`.
bool fileExists(const std::string& path);

} // namespace quillo
