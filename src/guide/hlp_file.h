// The title of a Windows Help file, read by a probe that opens, looks and closes again.
#pragma once

#include "guide/byte_source.h"
#include "guide/open_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillo {

/// Finds the help file's system header signature (6C 03 15 00) with a scan that holds at most
/// two 4096-byte windows, each searched before the seam with the window before it; returns its
/// file offset, or nothing when the file has none.
std::optional<std::uint64_t> findSystemHeader(const ByteSource& file);

/// A Windows Help file probed for its title; the title is the file's own bytes, unconverted.
class HlpFile final {
public:
    /// Probes the file at `path`: opens it, reads its title and closes it again.
    static HlpFile probe(std::string path);
    /// Probes bytes in memory (tests and fuzzing).
    static HlpFile fromBytes(std::vector<std::uint8_t> bytes);

    /// The path the file was probed at (empty for bytes in memory).
    const std::string& path() const { return m_path; }
    /// Why the file cannot be read as a help file; nothing when it can.
    const std::optional<OpenError>& error() const { return m_error; }
    /// The title, blanks trimmed; nothing when the file is no help file or has no system header.
    const std::optional<std::string>& title() const { return m_title; }

private:
    HlpFile() = default;
    void read(const ByteSource& source);

    std::string m_path;
    std::optional<OpenError> m_error;
    std::optional<std::string> m_title;
};

} // namespace quillo
