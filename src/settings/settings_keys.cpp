#include "settings/settings_keys.h"

#include "guide/oem.h"

#include <charconv>
#include <filesystem>

namespace quillo {

namespace {

// The three keys of a font section differ from the short list font only in their section.
constexpr const SettingKey& kFontName = kShortFontName;
constexpr const SettingKey& kFontWidth = kShortFontWidth;
constexpr const SettingKey& kFontHeight = kShortFontHeight;

bool escapedInKey(unsigned char c, std::size_t at, std::size_t size) {
    if (c == '%' || c == '=' || c < 0x20 || c == 0x7F) return true;
    if (at == 0 && (c == '[' || c == ';')) return true;
    return (at == 0 || at + 1 == size) && c == ' ';
}

SettingKey inSection(const SettingKey& key, std::string_view section) {
    return {section, key.key, key.kind, key.defaultText};
}

} // namespace

std::string getText(IniFile& ini, const SettingKey& key) {
    return ini.text(key.section, key.key, key.defaultText);
}

int getInt(IniFile& ini, const SettingKey& key) {
    return ini.integer(key.section, key.key, defaultInteger(key));
}

bool getLogical(IniFile& ini, const SettingKey& key) {
    return ini.logical(key.section, key.key, defaultLogical(key));
}

void setText(IniFile& ini, const SettingKey& key, std::string_view value) {
    ini.setText(key.section, key.key, value);
}

void setInt(IniFile& ini, const SettingKey& key, int value) {
    ini.setInteger(key.section, key.key, value);
}

void setLogical(IniFile& ini, const SettingKey& key, bool value) {
    ini.setLogical(key.section, key.key, value);
}

std::string codePageKey(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    const std::string name = ec ? path : full.lexically_normal().string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string key;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!escapedInKey(c, i, name.size())) {
            key += name[i];
            continue;
        }
        key += '%';
        key += kHex[c >> 4];
        key += kHex[c & 0x0F];
    }
    return key;
}

int guideCodePage(IniFile& ini, const std::string& path) {
    const std::string key = codePageKey(path);
    if (key.empty()) return kDefaultCodePage;
    const std::optional<std::string> stored = ini.findExact(kCodePagesSection, key);
    if (!stored) return kDefaultCodePage;
    const std::size_t start = std::min(stored->find_first_not_of(" \t"), stored->size());
    int number = 0;
    const char* end = stored->data() + stored->size();
    const auto [rest, error] = std::from_chars(stored->data() + start, end, number);
    if (error != std::errc() || rest == stored->data() + start) return kDefaultCodePage;
    return codePageTable(number) ? number : kDefaultCodePage;
}

void setGuideCodePage(IniFile& ini, const std::string& path, int codePage) {
    const std::string key = codePageKey(path);
    if (key.empty() || !codePageTable(codePage)) return;
    ini.setExact(kCodePagesSection, key, std::to_string(codePage));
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
