/*
 * Sizes and decodes stored strings; decoding walks the bytes twice, first to count the characters,
 * then to write them into a buffer of exactly that size.
 */
#include "guide/decode.h"

#include <cstring>
#include <new>

namespace quillo {

std::size_t storedStringLength(Bytes stored) {
    if (stored.empty()) return 1;
    // The terminator 0 is stored as the key itself, so a match at index 3 gives length 4.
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
    decodeInto(stored, kind, IdentityBytes{}, out.data());
    return out;
}

} // namespace quillo
