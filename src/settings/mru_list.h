// The guides opened last, kept in the settings file.
#pragma once

#include "settings/settings.h"

#include <string>
#include <vector>

namespace quillo {

/// The most recently used files, newest first, stored under keys "1" to "max" of a section as
/// absolute, normalised paths.
class MruList final {
public:
    explicit MruList(Settings& settings, std::string section = "Files", int max = 6);

    /// The stored paths in key order, trailing blanks removed, empty ones left out. Reading
    /// creates the keys that are missing, with empty text.
    std::vector<std::string> items();
    /// Puts absolutePath(`path`) first, drops an earlier copy of it (compared exactly) and
    /// anything beyond `max`, and writes every key in one write, empty text for the unused ones.
    /// An empty path is ignored.
    void add(const std::string& path);

    const std::string& section() const { return m_section; }
    int max() const { return m_max; }

private:
    /// The key `name` ("1" to "max") of the list's section; it views `name`.
    SettingKey placeKey(const std::string& name) const;

    Settings& m_settings;
    std::string m_section;
    int m_max;
};

} // namespace quillo
