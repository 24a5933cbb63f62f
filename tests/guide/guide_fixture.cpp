#include "guide_fixture.h"

namespace quillo::testing {

NgFile openBytes(std::vector<std::uint8_t> bytes) {
    NgFile ng = NgFile::fromBytes(std::move(bytes));
    ng.open();
    return ng;
}

} // namespace quillo::testing

namespace quillo {
void PrintTo(const NgMenu& menu, std::ostream* os) {
    *os << '"' << toUtf8(menu.title) << "\" {";
    for (const auto& item : menu.items)
        *os << " \"" << toUtf8(item) << '"';
    *os << " }";
}
} // namespace quillo
