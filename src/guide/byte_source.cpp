// The part of the byte sources that needs no operating system: bytes held in memory.
#include "guide/byte_source.h"

#include <algorithm>
#include <cstring>

namespace quillo {

namespace {

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    std::size_t readAt(std::uint64_t pos, std::span<std::uint8_t> out) const override {
        // An empty span may have a null data(), which memcpy must not be given.
        if (out.empty() || pos >= m_bytes.size()) return 0;
        const std::size_t n = std::min<std::uint64_t>(out.size(), m_bytes.size() - pos);
        std::memcpy(out.data(), m_bytes.data() + pos, n);
        return n;
    }
    std::uint64_t size() const override { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace

std::unique_ptr<ByteSource> memorySource(std::vector<std::uint8_t> bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

} // namespace quillo
