// Runs a program as a whole process with the first-paint probe on and times it from its start
// to its first painted frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillo::bench {

/// Starts `command` (the program, then its arguments) with QUILLO_FIRST_PAINT_PROBE set,
/// QT_QPA_PLATFORM=`platform` and XDG_CONFIG_HOME=`configHome`, and waits for it to end. The
/// seconds from just before it was started to the first paint it reported; nothing when it reported
/// none. Its standard error is thrown away.
std::optional<double> firstPaintSeconds(const std::vector<std::string>& command,
                                        const std::string& platform, const std::string& configHome);

} // namespace quillo::bench
