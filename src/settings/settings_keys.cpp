#include "settings_keys.h"

namespace quillo {

namespace {

// The three keys of a font section differ from the short list font only in their section.
constexpr const SettingKey& kFontName = kShortFontName;
constexpr const SettingKey& kFontWidth = kShortFontWidth;
constexpr const SettingKey& kFontHeight = kShortFontHeight;

SettingKey inSection(const SettingKey& key, std::string_view section) {
    return {section, key.key, key.kind, key.defaultText};
}

} // namespace

std::string getText(IniFile& ini, const SettingKey& key) {
    return ini.GetText(key.section, key.key, key.defaultText);
}

int getInt(IniFile& ini, const SettingKey& key) {
    return ini.GetInt(key.section, key.key, defaultInt(key));
}

bool getLogical(IniFile& ini, const SettingKey& key) {
    return ini.GetLogical(key.section, key.key, defaultLogical(key));
}

void setText(IniFile& ini, const SettingKey& key, std::string_view value) {
    ini.SetText(key.section, key.key, value);
}

void setInt(IniFile& ini, const SettingKey& key, int value) {
    ini.SetInt(key.section, key.key, value);
}

void setLogical(IniFile& ini, const SettingKey& key, bool value) {
    ini.SetLogical(key.section, key.key, value);
}

FontSetting readFont(IniFile& ini, std::string_view section) {
    FontSetting font;
    font.name = getText(ini, inSection(kFontName, section));
    font.width = getInt(ini, inSection(kFontWidth, section));
    font.height = getInt(ini, inSection(kFontHeight, section));
    return font;
}

void writeFont(IniFile& ini, std::string_view section, const FontSetting& font) {
    setText(ini, inSection(kFontName, section), font.name);
    setInt(ini, inSection(kFontWidth, section), font.width);
    setInt(ini, inSection(kFontHeight, section), font.height);
}

} // namespace quillo
