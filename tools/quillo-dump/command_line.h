// What the operating system hands the program: its arguments and its standard streams.
#pragma once

#include <string>
#include <vector>

namespace quillo {

/// The program's arguments, the program's own name first, as the bytes the reader takes: as
/// given on Linux, UTF-8 from the UTF-16 command line on Windows.
std::vector<std::string> programArguments(int argc, char** argv);

/// Makes standard output and standard error carry the bytes written, unchanged (Windows would
/// put a carriage return before every line feed).
void writeStandardStreamsAsBytes();

} // namespace quillo
