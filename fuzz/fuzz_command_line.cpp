// Feeds arbitrary command lines (arguments split at NUL bytes) to the command line's reader, its
// quillo: links and file: URLs among them: it never fails to answer, a refusal carries the
// status of a malformed command line, and no control byte of a link reaches what it read or
// what it says.

#include "app/command_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool hasControlByte(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

bool hasControlByte(const std::vector<std::string>& args) {
    for (const std::string& arg : args)
        if (hasControlByte(arg)) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const quillo::Result<quillo::CommandLine> read = quillo::parseCommandLine(args);
    const quillo::Texts texts(quillo::Language::English);
    if (!read) {
        if (read.failure().status != quillo::kBadCommandLineStatus) std::abort();
        // What it says names the arguments given: control bytes only when they were given so.
        if (hasControlByte(quillo::failureText(texts, read.failure())) && !hasControlByte(args))
            std::abort();
        return 0;
    }
    const quillo::CommandLine& line = read.value();
    if (line.action == quillo::CommandAction::LookUp && line.word.empty()) std::abort();
    if (line.action == quillo::CommandAction::Bookmark && line.bookmark < 1) std::abort();
    // A link's decoded parts never hold a control byte that was not there as it is.
    if (!hasControlByte(args) && (hasControlByte(line.word) || hasControlByte(line.guide)))
        std::abort();
    // Read again, the same arguments give the same command line.
    if (!(quillo::parseCommandLine(args).value() == line)) std::abort();
    return 0;
}
