#include "settings/mru_list.h"

#include <algorithm>
#include <utility>

namespace quillo {

MruList::MruList(Settings& settings, std::string section, int max)
    : m_settings(settings), m_section(std::move(section)), m_max(std::max(max, 0)) {}

SettingKey MruList::placeKey(const std::string& name) const {
    return {m_section, name, SettingKind::Text, ""};
}

std::vector<std::string> MruList::items() {
    std::vector<std::string> out;
    for (int i = 1; i <= m_max; ++i) {
        std::string path = m_settings.text(placeKey(std::to_string(i)));
        path.erase(path.find_last_not_of(' ') + 1);
        if (!path.empty()) out.push_back(std::move(path));
    }
    return out;
}

void MruList::add(const std::string& path) {
    if (path.empty() || m_max == 0) return;
    std::vector<std::string> list = items();
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    list.resize(std::min(list.size(), static_cast<std::size_t>(m_max)));
    for (int i = 1; i <= m_max; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        m_settings.setText(placeKey(std::to_string(i)),
                           at < list.size() ? list[at] : std::string());
    }
}

} // namespace quillo
