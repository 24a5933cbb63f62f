// What the launcher and the viewer write on the terminal they were started from. The C
// library's streams do it: the C++ streams are set up at every start of a program that uses
// them, which costs more than all these programs ever write.
#pragma once

#include <cstdio>
#include <string_view>

namespace quillo {

/// Writes `text` to standard output as it is.
inline void writeStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

/// Writes `text` to standard error as it is.
inline void writeStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace quillo
