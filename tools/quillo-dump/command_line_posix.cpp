// The arguments and the streams of a POSIX program need nothing done to them.
#include "quillo-dump/command_line.h"

namespace quillo {

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void writeStandardStreamsAsBytes() {}

} // namespace quillo
