// The title of a Windows Help file, read by a probe that opens, looks and closes again.
#pragma once

#include "guide/byte_source.h"
#include "guide/open_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillo {

/// How far into a help file its system header is looked for. The help compiler writes the
/// system header among the first of the file's internal files, within its first kilobytes; 4 MB
/// leaves a thousandfold margin and is read in a few milliseconds, where a scan of a file of
/// many gigabytes would keep the open dialog waiting for as many seconds.
inline constexpr std::uint64_t kSystemHeaderReach = 4 * 1024 * 1024;

/// Finds the help file's system header signature (6C 03 15 00) within its first
/// kSystemHeaderReach bytes, with a scan that holds at most two 4096-byte windows, each searched
/// before the seam with the window before it; returns its file offset, or nothing when those
/// bytes hold none. Reads no byte beyond the reach.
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
