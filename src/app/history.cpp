/*
 * Keeps titles and offsets in two lists changed together, so one index means the same entry in
 * both.
 */
#include "app/history.h"

namespace quillo {

void History::add(const QString& title, std::int32_t offset) {
    constexpr qsizetype kKeep = 1000;
    if (m_titles.size() > kKeep) {
        // Cutting the end drops the oldest entries.
        m_titles.resize(kKeep);
        m_offsets.resize(static_cast<std::size_t>(kKeep));
    }
    m_titles.prepend(title);
    m_offsets.insert(m_offsets.begin(), offset);
}

void History::clear() {
    m_titles.clear();
    m_offsets.clear();
}

} // namespace quillo
