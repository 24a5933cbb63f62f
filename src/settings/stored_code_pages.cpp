/*
 * Parses the stored code page lines once into a map, which lookups search by codePageKey() of the
 * path.
 */
#include "settings/stored_code_pages.h"

#include "guide/code_page_guess.h"
#include "settings/settings_keys.h"

#include <algorithm>
#include <charconv>

namespace quillo {

std::optional<int> storedCodePage(const std::string& stored) {
    // In blank text npos becomes the size, leaving from_chars an empty range, which it refuses.
    const std::size_t start = std::min(stored.find_first_not_of(" \t"), stored.size());
    int number = 0;
    const char* end = stored.data() + stored.size();
    const auto [rest, error] = std::from_chars(stored.data() + start, end, number);
    // Text after the digits is ignored ("850 x" is read as 850); a number too large for int is
    // refused.
    if (error != std::errc() || rest == stored.data() + start) return std::nullopt;
    if (!codePageTable(number)) return std::nullopt;
    return number;
}

StoredCodePages::StoredCodePages(const std::vector<IniEntry>& entries) {
    for (const IniEntry& entry : entries) {
        // A later line for the same key wins, unless its value is refused.
        if (const std::optional<int> number = storedCodePage(entry.value))
            m_byKey.insert_or_assign(entry.key, *number);
    }
}

std::optional<int> StoredCodePages::of(const std::string& path) const {
    const auto it = m_byKey.find(codePageKey(path));
    if (it == m_byKey.end()) return std::nullopt;
    return it->second;
}

int StoredCodePages::codePageOf(const std::string& path) const {
    return knownOrGuessedCodePage(path, of(path));
}

} // namespace quillo
