// Environment variables read, set and unset the same way on POSIX and Windows, and set for the
// length of a test.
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

/// Sets (or with null unsets) an environment variable and puts the old value back at the end.
class ScopedEnv final {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        m_old = environment(name);
        if (value)
            setEnvironment(name, value);
        else
            unsetEnvironment(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setEnvironment(m_name.c_str(), m_old->c_str());
        else
            unsetEnvironment(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace quillo::testing
