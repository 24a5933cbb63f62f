// Feeds arbitrary bytes to the help file probe and to the system header scan, checking the scan
// against a plain window-by-window search of the whole buffer.

#include "guide/byte_source.h"
#include "guide/hlp_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);

    const auto help = quillo::HlpFile::fromBytes(bytes);
    // Too short for the magic or not a help file: a reason and no title.
    if ((size < 4) != (help.error() == quillo::OpenError::TooShort)) __builtin_trap();
    if (help.error() && help.title()) __builtin_trap();
    if (const auto& title = help.title()) {
        if (title->size() > 50) __builtin_trap();
        if (std::find(title->begin(), title->end(), '\0') != title->end()) __builtin_trap();
    }

    const auto source = quillo::memorySource(bytes);
    const auto at = quillo::findSystemHeader(*source);
    // The scan goes window by window: a signature wholly inside a window is found before one
    // that straddles the seam with the window before it.
    constexpr std::array<std::uint8_t, 4> signature = {0x6C, 0x03, 0x15, 0x00};
    constexpr std::size_t window = 4096;
    std::optional<std::size_t> expected;
    for (std::size_t p = 0; p < bytes.size() && !expected; p += window) {
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(p);
        const auto end =
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), p + window));
        if (const auto in = std::search(begin, end, signature.begin(), signature.end());
            in != end) {
            expected = static_cast<std::size_t>(in - bytes.begin());
        } else if (p > 0) {
            const auto seamBegin = begin - 3;
            const auto seamEnd =
                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), p + 3));
            if (const auto at3 =
                    std::search(seamBegin, seamEnd, signature.begin(), signature.end());
                at3 != seamEnd)
                expected = static_cast<std::size_t>(at3 - bytes.begin());
        }
    }
    if (at.has_value() != expected.has_value() || (at && *at != *expected)) __builtin_trap();
    return 0;
}
