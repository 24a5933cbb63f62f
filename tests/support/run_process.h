// Runs a program of the build and collects what it wrote and how it ended.
#pragma once

#include <string>
#include <vector>

namespace quillo::testing {

struct ProcessResult {
    int exitCode = -1; // -1 when it did not exit normally
    std::string out;
    std::string err;
};

/// Runs `program` with `args`, no shell between, standard input closed.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args);

} // namespace quillo::testing
