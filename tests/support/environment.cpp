/*
 * Gives the tests one way to read, set and remove environment variables, with a wide-character
 * branch for Windows and a plain one for POSIX.
 */
#include "support/environment.h"

#include <cstdlib>
#ifdef _WIN32
#include "guide/wide_path.h"
#endif

namespace quillo::testing {

#ifdef _WIN32

// Through the wide calls, so that a UTF-8 value reaches _wgetenv as the same characters.
void setEnvironment(const char* name, const char* value) {
    ::_wputenv_s(widePath(name).value_or(L"").c_str(), widePath(value).value_or(L"").c_str());
}

// The C runtime takes an empty value as a request to remove the variable.
void unsetEnvironment(const char* name) {
    ::_wputenv_s(widePath(name).value_or(L"").c_str(), L"");
}

std::optional<std::string> environment(const char* name) {
    const wchar_t* value = ::_wgetenv(widePath(name).value_or(L"").c_str());
    if (!value) return std::nullopt;
    return utf8Path(value);
}

#else

// The final 1 makes setenv replace a value that is already there.
void setEnvironment(const char* name, const char* value) {
    ::setenv(name, value, 1);
}

void unsetEnvironment(const char* name) {
    ::unsetenv(name);
}

// The value is copied, because getenv's pointer may stop being valid once the environment changes.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

#endif

} // namespace quillo::testing
