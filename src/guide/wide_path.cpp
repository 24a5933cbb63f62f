/*
 * Converts file names between UTF-8 and UTF-16 through the Win32 converters. Both directions call
 * the API twice, first to learn the length and then to fill a string of that size, and give
 * nothing when either call fails.
 */
#include "guide/wide_path.h"

#include <climits>
#include <windows.h>

namespace quillo {

std::optional<std::wstring> widePath(std::string_view utf8) {
    if (utf8.find('\0') != std::string_view::npos || utf8.size() > INT_MAX) return std::nullopt;
    // The converter fails on a length of 0, so an empty name is answered here and not mistaken for
    // an error.
    if (utf8.empty()) return std::wstring();
    const int size = static_cast<int>(utf8.size());
    const int wideSize =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (wideSize <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    // The length is passed explicitly, so no terminator is counted: "é" is 2 bytes in and must
    // give exactly 1 unit out.
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(),
                              wideSize) != wideSize)
        return std::nullopt;
    return wide;
}

std::optional<std::string> utf8Path(std::wstring_view wide) {
    if (wide.size() > INT_MAX) return std::nullopt;
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    const int utf8Size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size,
                                               nullptr, 0, nullptr, nullptr);
    if (utf8Size <= 0) return std::nullopt;
    std::string utf8(static_cast<std::size_t>(utf8Size), '\0');
    if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, utf8.data(),
                              utf8Size, nullptr, nullptr) != utf8Size)
        return std::nullopt;
    return utf8;
}

} // namespace quillo
