// A stream buffer in front of another that remembers why a write failed: the errno value of the
// failed write is read at once, before later calls can change it.
#pragma once

#include <cerrno>
#include <streambuf>
#include <vector>

namespace quillo {

class CheckedOutput final : public std::streambuf {
public:
    /// Writes to `target` a block at a time.
    explicit CheckedOutput(std::streambuf* target) : m_target(target), m_buffer(1 << 16) {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    ~CheckedOutput() override { sync(); }
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    /// The errno value of the first write that failed (EIO when it set none), 0 when none did.
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override {
        if (!writeHeld()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        if (!writeHeld()) return -1;
        errno = 0;
        if (m_target->pubsync() != 0) return fail();
        return 0;
    }

private:
    bool writeHeld() {
        if (m_error) {
            setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
            return false;
        }
        const std::streamsize size = pptr() - pbase();
        errno = 0;
        const bool written = size == 0 || m_target->sputn(pbase(), size) == size;
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        if (!written) fail();
        return written;
    }
    int fail() {
        if (!m_error) m_error = errno ? errno : EIO;
        return -1;
    }

    std::streambuf* m_target;
    std::vector<char> m_buffer;
    int m_error = 0;
};

} // namespace quillo
