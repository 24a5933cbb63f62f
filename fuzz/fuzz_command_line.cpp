// Feeds arbitrary arguments to the one reader of the command line, and arbitrary quillo: links:
// it never crashes, reads the same arguments the same way twice, and a refusal carries a
// status a caller can end with and a message a terminal can show.

#include "app/command_line.h"
#include "fuzz_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The first byte chooses: one link of the input's bytes, or arguments split at NUL bytes.
    std::vector<std::string> args;
    if (data[0] & 1) {
        args.push_back("quillo:" + rest.substr(0, rest.find('\0')));
    } else {
        std::size_t at = 0;
        for (std::size_t end; (end = rest.find('\0', at)) != std::string::npos; at = end + 1)
            args.push_back(rest.substr(at, end - at));
        args.push_back(rest.substr(at));
    }
    const Result<CommandLine> line = parseCommandLine(args);
    const Result<CommandLine> again = parseCommandLine(args);
    FUZZ_CHECK(line.ok() == again.ok());
    if (!line) {
        FUZZ_CHECK(line.failure().status != 0);
        const std::string message = failureMessage(kTextsInEnglish, line.failure());
        // What the arguments could not hold, a message must not hold either.
        FUZZ_CHECK(message.find('\0') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(line.value() == again.value());
    if (line->action == CommandAction::LookUp) FUZZ_CHECK(!line->word.empty());
    return 0;
}
