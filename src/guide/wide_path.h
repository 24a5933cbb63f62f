// File names for the Win32 API: the program keeps them as UTF-8 bytes, Windows takes UTF-16.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillo {

/// `utf8` as UTF-16 for the wide Win32 calls; nothing when it is not valid UTF-8 or holds a
/// NUL, since no file on Windows has such a name. Built on Windows only.
std::optional<std::wstring> widePath(std::string_view utf8);

/// `wide` as UTF-8; nothing when it holds a lone surrogate. Built on Windows only.
std::optional<std::string> utf8Path(std::wstring_view wide);

} // namespace quillo
