// A file of the fuzz run's own for the targets that read files, in memory where the system
// offers a folder there, removed when the run ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

/// Ends the run, naming the condition that failed and where, when `condition` is false.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition);           \
            __builtin_trap();                                                                      \
        }                                                                                          \
    } while (false)

namespace quillo::fuzz {

/// The path of the file `name` in a folder made for this run.
inline std::string runFilePath(const std::string& name) {
    static const std::string folder = [] {
        std::string made = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        made += "/quillo-fuzz-XXXXXX";
        if (!mkdtemp(made.data())) std::abort();
        return made;
    }();
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(folder, ignored);
               }) == 0;
    }();
    (void)removedAtExit;
    return folder + "/" + name;
}

/// Replaces the file at `path` with `bytes`.
inline void writeBytes(const std::string& path, std::string_view bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) std::abort();
    std::fclose(out);
}

} // namespace quillo::fuzz
