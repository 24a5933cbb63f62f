// Output gathered in one buffer and handed to a stream a large block at a time, so that the
// dumps append to a string instead of paying the stream for every piece.
#pragma once

#include <ostream>
#include <string>

namespace quillo {

/// Room to write into through a pointer, kept from one use to the next: only growing it clears
/// bytes, so writing a piece here and appending it costs less than making room in the output.
class WriteRoom final {
public:
    /// At least `n` bytes to write into, valid until the next call.
    char* atLeast(std::size_t n) {
        if (m_bytes.size() < n) m_bytes.resize(n);
        return m_bytes.data();
    }

private:
    std::string m_bytes;
};

/// Appends the bytes from `begin` to `end` to `out`, by their count: append() of two pointers
/// takes them as iterators and goes the longer way of replace().
inline void appendBytes(std::string& out, const char* begin, const char* end) {
    out.append(begin, static_cast<std::size_t>(end - begin));
}

class OutputBuffer final {
public:
    /// Gathers output for `out`.
    explicit OutputBuffer(std::ostream& out) : m_out(out) { m_text.reserve(kBlock + kBlock / 4); }
    /// Writes what is left.
    ~OutputBuffer() { flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    /// The text gathered so far, to append to.
    std::string& text() { return m_text; }
    /// Writes the text gathered once it has grown to a block.
    void flushWhenFull() {
        if (m_text.size() >= kBlock) flush();
    }
    /// Writes the text gathered.
    void flush() {
        m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;

    std::ostream& m_out;
    std::string m_text;
};

} // namespace quillo
