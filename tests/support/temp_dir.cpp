/*
 * Makes a fresh folder under the system's temporary one, puts test files into it and deletes the
 * whole tree with the object. Creating and writing throw on failure, so a test does not go on
 * without its folder or file. Deleting ignores errors, since a destructor must not throw.
 */
#include "support/temp_dir.h"

#include "guide-writer/guide_writer.h"

#include <random>
#include <stdexcept>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace quillo::testing {

TempDir::TempDir() {
#ifdef _WIN32
    // No mkdtemp: a random name, taken only when creating the folder makes it ours.
    std::random_device seed;
    std::mt19937_64 names(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("quillo-test-" + std::to_string(names() % 1000000000u));
        std::error_code ec;
        // An existing folder gives false without being touched, so a name already taken only costs
        // one more attempt.
        if (std::filesystem::create_directory(dir, ec)) {
            m_dir = dir;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_dir = pattern;
#endif
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

std::string TempDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string p = path(name);
    if (!writeFile(p, bytes)) throw std::runtime_error("cannot write " + p);
    return p;
}

} // namespace quillo::testing
