// The visited entries, newest first.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace quillo {

class History final {
public:
    /// Keeps at most 1001 elements: longer lists are cut to 1000 before the new one goes in front.
    void add(const QString& title, std::int32_t offset);
    void clear();
    const QStringList& titles() const { return m_titles; }
    const std::vector<std::int32_t>& offsets() const { return m_offsets; }
    bool isEmpty() const { return m_titles.isEmpty(); }

private:
    QStringList m_titles;
    std::vector<std::int32_t> m_offsets;
};

} // namespace quillo
