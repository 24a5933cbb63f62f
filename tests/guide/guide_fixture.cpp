/*
 * Builds guides in memory for the tests, counts the process's open files and prints menus and open
 * errors in failure messages. A random guide is made in three steps: fill the records with
 * scrambled bytes, copy them behind a header that is zero but for its NG mark, then overwrite two
 * bytes at every 97th position with a record start. That order matters, since the fill would
 * otherwise cover the record starts.
 */
#include "guide_fixture.h"

#include "guide/decode.h"

#include <algorithm>
#include <random>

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
    // The count takes in the directory's own descriptor and the . and .. entries, so it means
    // something only next to another count from this function; without /proc it is 0.
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d))
            ++n;
        ::closedir(d);
    }
    return n;
#endif
}

std::vector<std::uint8_t> randomRecordsGuide(std::uint32_t seed, std::size_t size) {
    // The standard fixes the numbers mt19937 gives for a seed, and a plain remainder keeps them
    // alike on every platform, as a distribution class need not.
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes(size);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (std::size_t i = 0; i < size;) {
        const int kind = pick(10);
        std::size_t k = kind < 6 ? static_cast<std::size_t>(1 + pick(kind < 3 ? 8 : 60)) : 1;
        for (; k > 0 && i < size; --k) {
            std::uint8_t c = 0;
            switch (kind) {
            case 6:
                c = static_cast<std::uint8_t>("^BbUuRrNnAaCc^0F"[pick(16)]);
                bytes[i++] = '^' ^ kScramble;
                // The caret may have taken the last place; continue then ends the run before its
                // second byte is written past the end.
                if (i == size) continue;
                break;
            case 7:
                c = pick(3) == 0 ? 0 : static_cast<std::uint8_t>(0xFF);
                break;
            case 8:
                c = static_cast<std::uint8_t>(pick(256));
                break;
            case 9:
                c = static_cast<std::uint8_t>(pick(2) ? 0x7F : pick(0x20));
                break;
            default:
                c = static_cast<std::uint8_t>(0x20 + pick(0x5F));
            }
            bytes[i++] = c ^ kScramble;
        }
    }
    std::vector<std::uint8_t> guide(kFirstRecord + size, 0);
    guide[0] = 'N';
    guide[1] = 'G';
    std::copy(bytes.begin(), bytes.end(), guide.begin() + kFirstRecord);
    // Short and long headers alike: the first two bytes of a record say which it is.
    for (std::size_t at = kFirstRecord; at + 2 < guide.size(); at += 97)
        guide[at] = guide[at + 1] = seed % 2 ? kScramble : 0x1B;
    return guide;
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
    // There is no default, so a value outside the list reaches the line after the switch and
    // prints as a number.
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
    case OpenError::LinkLoop:
        *os << "LinkLoop";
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
