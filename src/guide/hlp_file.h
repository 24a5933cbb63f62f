// The title of a Windows Help file, read by a probe that opens, looks and closes again.
#pragma once

#include "guide/byte_source.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillo {

/// Finds the help file's system header signature (6C 03 15 00) with a scan that holds at most
/// two 4096-byte windows, each searched before the seam with the window before it; returns its
/// file offset, or nothing when the file has none.
std::optional<std::uint64_t> findSystemHeader(const ByteSource& file);

/// A Windows Help file probed for its title; the title is the file's own bytes, unconverted.
class HlpFile final {
public:
    /// Probes the file at `path` and closes it again.
    static HlpFile probe(std::string path);
    /// Probes bytes in memory (tests and fuzzing).
    static HlpFile fromBytes(std::vector<std::uint8_t> bytes);

    HlpFile& open();
    HlpFile& close();

    const std::string& path() const { return m_path; }
    int nHandle() const { return m_source ? 1 : -1; }
    const std::optional<std::string>& title() const { return m_title; }

private:
    HlpFile() = default;

    std::string m_path;
    std::optional<std::vector<std::uint8_t>> m_memory;
    std::unique_ptr<ByteSource> m_source;
    std::optional<std::string> m_title;
};

} // namespace quillo
