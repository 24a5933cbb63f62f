/*
 * Keeps a bounded list of paths in numbered keys. The settings hold the only copy: add() reads the
 * list through items(), reorders it and writes all places back together.
 */
#include "settings/mru_list.h"

#include "settings/absolute_path.h"

#include <algorithm>
#include <utility>

namespace quillo {

// A negative `max` becomes 0, which makes items() empty and add() do nothing.
MruList::MruList(Settings& settings, std::string section, int max)
    : m_settings(settings), m_section(std::move(section)), m_max(std::max(max, 0)) {}

SettingKey MruList::placeKey(const std::string& name) const {
    return {m_section, name, SettingKind::Path, ""};
}

std::vector<std::string> MruList::items() {
    std::vector<std::string> out;
    for (int i = 1; i <= m_max; ++i) {
        std::string path = m_settings.text(placeKey(std::to_string(i)));
        // For a text of spaces only, npos + 1 wraps to 0 and everything is erased.
        path.erase(path.find_last_not_of(' ') + 1);
        if (!path.empty()) out.push_back(std::move(path));
    }
    return out;
}

void MruList::add(const std::string& path) {
    if (path.empty() || m_max == 0) return;
    const std::string full = absolutePath(path);
    std::vector<std::string> list = items();
    list.erase(std::remove(list.begin(), list.end(), full), list.end());
    list.insert(list.begin(), full);
    // Cuts the oldest path when the list is over `max`, or pads with empty texts, so that list[at]
    // exists for each key below.
    list.resize(static_cast<std::size_t>(m_max));
    // The keys name the TextSettings' keys, so they live as long as the write.
    std::vector<std::string> names;
    for (int i = 1; i <= m_max; ++i)
        names.push_back(std::to_string(i));
    std::vector<TextSetting> places;
    for (std::size_t at = 0; at < names.size(); ++at)
        places.push_back({placeKey(names[at]), list[at]});
    m_settings.setTexts(places);
}

} // namespace quillo
