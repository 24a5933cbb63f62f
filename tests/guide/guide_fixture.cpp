#include "guide_fixture.h"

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

NgFile openBytes(std::vector<std::uint8_t> bytes) {
    NgFile ng = NgFile::fromBytes(std::move(bytes));
    ng.Open();
    return ng;
}

std::u16string u16(std::string_view s) { return std::u16string(s.begin(), s.end()); }

} // namespace quillo::testing

namespace quillo {
void PrintTo(const NgMenu& menu, std::ostream* os) {
    *os << '"' << toUtf8(menu.title) << "\" {";
    for (const auto& item : menu.items) *os << " \"" << toUtf8(item) << '"';
    *os << " }";
}
} // namespace quillo
