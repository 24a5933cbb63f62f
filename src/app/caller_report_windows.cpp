#include "app/caller_report.h"

#include "app/terminal_output.h"

namespace quillo {

// A caller on Windows waits for the viewer itself: the answer goes to standard error.
CallerReport::CallerReport() = default;

CallerReport::~CallerReport() = default;

void CallerReport::note(const std::string& message) {
    writeStandardError(message + '\n');
}

void CallerReport::tell(const instance::Reply& reply) {
    if (!reply.message.empty()) writeStandardError(reply.message + '\n');
}

} // namespace quillo
