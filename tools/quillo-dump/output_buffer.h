// Output gathered in one buffer and handed to a stream a large block at a time, so that the
// dumps add to memory instead of paying the stream for every piece. The escapers write straight
// into the buffer through a pointer: they ask for room at its end, write there and keep what
// they wrote, so no piece is written anywhere else first and then copied.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

namespace quillo {

class OutputBuffer final {
public:
    /// Gathers output for `out`.
    explicit OutputBuffer(std::ostream& out) : m_out(out) { grow(kBlock + kBlock / 4); }
    /// Writes what is left.
    ~OutputBuffer() { flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    /// At least `n` bytes to write into at the end of the text, none of them cleared; what is
    /// written there becomes part of the text when keepTo() is told where it ends. Valid until
    /// the next call that adds to the text.
    char* room(std::size_t n) {
        if (m_capacity - m_size < n) grow(n);
        return m_bytes.get() + m_size;
    }
    /// Makes the bytes written into room() up to `end` part of the text.
    void keepTo(const char* end) { m_size = static_cast<std::size_t>(end - m_bytes.get()); }

    OutputBuffer& operator+=(std::string_view s) {
        if (!s.empty()) std::memcpy(room(s.size()), s.data(), s.size());
        m_size += s.size();
        return *this;
    }
    OutputBuffer& operator+=(char c) {
        *room(1) = c;
        ++m_size;
        return *this;
    }

    /// How many bytes have been gathered since the last flush.
    std::size_t size() const { return m_size; }
    /// The last byte gathered; only when size() is not 0.
    char back() const { return m_bytes[m_size - 1]; }
    /// Takes back the last byte gathered; only when size() is not 0.
    void popBack() { --m_size; }

    /// Writes the text gathered once it has grown to a block.
    void flushWhenFull() {
        if (m_size >= kBlock) flush();
    }
    /// Writes the text gathered.
    void flush() {
        m_out.write(m_bytes.get(), static_cast<std::streamsize>(m_size));
        m_size = 0;
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;

    // Makes room for `n` bytes more than the text holds, keeping the text.
    void grow(std::size_t n) {
        const std::size_t capacity = std::max(2 * m_capacity, m_size + n);
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0) std::memcpy(bytes.get(), m_bytes.get(), m_size);
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }

    std::ostream& m_out;
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace quillo
