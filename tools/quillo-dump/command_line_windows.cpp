// A Windows program's arguments come from its UTF-16 command line, since the argv of main()
// holds them in the ANSI code page, which cannot name every file.
#include "quillo-dump/command_line.h"

#include "guide/wide_path.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace quillo {

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8Path(wide[i]).value_or(std::string()));
    ::LocalFree(wide);
    return arguments;
}

void writeStandardStreamsAsBytes() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

} // namespace quillo
