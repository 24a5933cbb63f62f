#include "support/temp_dir.h"

#include "support/guide_writer.h"

#include <stdexcept>
#include <unistd.h>

namespace quillo::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_dir = pattern;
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
