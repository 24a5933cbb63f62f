// Environment variables read, set and unset the same way on POSIX and Windows.
#pragma once

#include <optional>
#include <string>

namespace quillo::testing {

/// Sets the environment variable `name` to `value` for this process. On Windows an empty value
/// removes the variable, as the C runtime keeps no empty ones.
void setEnvironment(const char* name, const char* value);

/// The value of the environment variable `name` (UTF-8), or nothing when it is not set.
std::optional<std::string> environment(const char* name);

/// Removes the environment variable `name` from this process.
void unsetEnvironment(const char* name);

} // namespace quillo::testing
