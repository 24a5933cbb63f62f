#include "guide_fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

namespace quillo::testing {

NgFile openBytes(std::vector<std::uint8_t> bytes) {
    NgFile ng = NgFile::fromBytes(std::move(bytes));
    ng.open();
    return ng;
}

int openDescriptors() {
#ifdef _WIN32
    DWORD handles = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &handles);
    return static_cast<int>(handles);
#else
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d))
            ++n;
        ::closedir(d);
    }
    return n;
#endif
}

} // namespace quillo::testing

namespace quillo {
void PrintTo(const NgMenu& menu, std::ostream* os) {
    *os << '"' << toUtf8(menu.title) << "\" {";
    for (const auto& item : menu.items)
        *os << " \"" << toUtf8(item) << '"';
    *os << " }";
}

void PrintTo(OpenError error, std::ostream* os) {
    switch (error) {
    case OpenError::Missing:
        *os << "Missing";
        return;
    case OpenError::NotRegularFile:
        *os << "NotRegularFile";
        return;
    case OpenError::NoPermission:
        *os << "NoPermission";
        return;
    case OpenError::TooShort:
        *os << "TooShort";
        return;
    case OpenError::NotAGuide:
        *os << "NotAGuide";
        return;
    }
    *os << "OpenError(" << static_cast<int>(error) << ")";
}
} // namespace quillo
