/*
 * Runs a child program under an address space cap through `runChild`, counting its standard output
 * without keeping it and collecting its standard error, then copies how it ended into the result.
 */
#include "tools/limited_run.h"

#include "support/run_process.h"

namespace quillo::testing {

LimitedRun runWithMemoryLimit(const std::string& program, const std::vector<std::string>& args,
                              std::uint64_t addressSpaceBytes) {
    LimitedRun result;
    const ChildEnd end = runChild(program, args, addressSpaceBytes,
                                  [&result](int stream, const char* bytes, std::size_t size) {
                                      // Stream 1 is standard output; whatever arrives under
                                      // another number is added to `err`.
                                      if (stream == 1)
                                          result.outputBytes += size;
                                      else
                                          result.err.append(bytes, size);
                                  });
    result.exitCode = end.exitCode;
    result.signal = end.signal;
    result.peakKilobytes = end.peakKilobytes;
    return result;
}

} // namespace quillo::testing
