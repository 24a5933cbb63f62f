// Feeds arbitrary bytes to the help file probe and to the system header scan, checking the scan
// against a plain search of the whole buffer.

#include "byte_source.h"
#include "hlp_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);

    const auto help = quillo::HlpFile::fromBytes(bytes);
    if (help.nHandle() != -1) __builtin_trap();
    if (const auto& title = help.cTitle()) {
        if (title->size() > 50) __builtin_trap();
        if (std::find(title->begin(), title->end(), '\0') != title->end()) __builtin_trap();
    }

    const auto source = quillo::memorySource(bytes);
    const auto at = quillo::FindSystemHeader(*source);
    constexpr std::array<std::uint8_t, 4> signature = {0x6C, 0x03, 0x15, 0x00};
    const auto first = std::search(bytes.begin(), bytes.end(), signature.begin(), signature.end());
    if (first == bytes.end()) {
        if (at) __builtin_trap();
    } else {
        if (!at || *at != static_cast<std::uint64_t>(first - bytes.begin())) __builtin_trap();
    }
    return 0;
}
