// What the tests look at in a file beyond its bytes: its identity and whether its times lie
// behind the system's clock.
#pragma once

#include <cstdint>
#include <string>

namespace quillo::testing {

/// The number that tells the file at `path` from others on its volume (its inode, or its file
/// index on Windows); 0 when there is no file.
std::uint64_t fileIdentity(const std::string& path);

/// True when the modification and change times of the file at `path` lie before the clock the
/// system stamps file changes with (by two seconds more when they are whole seconds, as on file
/// systems that keep no finer times); false also when the file cannot be looked at.
bool timesBeforeClock(const std::string& path);

} // namespace quillo::testing
