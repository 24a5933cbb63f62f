#include "guide/decode.h"

#include <cstring>
#include <new>

namespace quillo {

namespace {

std::uint8_t unscrambled(Bytes stored, std::size_t i) {
    return i < stored.size() ? static_cast<std::uint8_t>(stored[i] ^ kScramble) : 0;
}

struct IdentityTable {
    char operator[](std::uint8_t c) const { return static_cast<char>(c); }
};

} // namespace

std::int16_t readWord(Bytes stored) {
    const auto v =
        static_cast<std::uint16_t>(unscrambled(stored, 0) | (unscrambled(stored, 1) << 8));
    return static_cast<std::int16_t>(v);
}

std::int32_t readDword(Bytes stored) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= std::uint32_t{unscrambled(stored, i)} << (8 * i);
    return static_cast<std::int32_t>(v);
}

std::size_t storedStringLength(Bytes stored) {
    if (stored.empty()) return 1;
    const void* end = std::memchr(stored.data(), kScramble, stored.size());
    const std::size_t p =
        end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - stored.data())
            : stored.size();
    return p + 1;
}

std::string decodeString(Bytes stored, StringKind kind) {
    std::string out;
    try {
        out.resize(decodedLength(stored, kind));
    } catch (const std::bad_alloc&) {
        return {};
    }
    decodeInto(stored, kind, IdentityTable{}, out.data());
    return out;
}

} // namespace quillo
