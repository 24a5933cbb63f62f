// Where the settings file lies for given values of XDG_CONFIG_HOME and HOME.
#pragma once

#include <string>

namespace quillo::testing {

struct SettingsFilePathCase {
    const char* xdg;  // XDG_CONFIG_HOME, null when not set
    const char* home; // HOME
    std::string path;
};

inline const SettingsFilePathCase kSettingsFilePathCases[] = {
    {"/cfg", "/home/ann", "/cfg/quillo/QUILLO.INI"},
    {"/cfg/", "/home/ann", "/cfg/quillo/QUILLO.INI"},
    {"/", "/home/ann", "/quillo/QUILLO.INI"},
    {"cfg", "/home/ann", "/home/ann/.config/quillo/QUILLO.INI"},
    {"", "/home/ann", "/home/ann/.config/quillo/QUILLO.INI"},
    {nullptr, "/home/ann", "/home/ann/.config/quillo/QUILLO.INI"},
    {nullptr, "/home/ann/", "/home/ann/.config/quillo/QUILLO.INI"},
};

} // namespace quillo::testing
