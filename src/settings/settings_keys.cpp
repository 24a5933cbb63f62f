/*
 * Finds the fixed settings key for a pair of names, and builds per-guide key names by making the
 * path absolute and escaping it byte by byte.
 */
#include "settings/settings_keys.h"

#include "settings/absolute_path.h"
#include "settings/ini_document.h"

namespace quillo {

namespace {

bool escapedInKey(unsigned char c, std::size_t at, std::size_t size) {
    if (c == '%' || c == '=' || c < 0x20 || c == 0x7F) return true;
    if (at == 0 && (c == '[' || c == ';')) return true;
    return (at == 0 || at + 1 == size) && c == ' ';
}

} // namespace

const SettingKey* tableKey(std::string_view section, std::string_view key) {
    for (const SettingKey& k : kAllSettingKeys)
        if (sameIniName(k.section, section) && sameIniName(k.key, key)) return &k;
    // kReopenWindows is not in kAllSettingKeys, so the loop above cannot find it.
    if (sameIniName(kReopenWindows.section, section) && sameIniName(kReopenWindows.key, key))
        return &kReopenWindows;
    return nullptr;
}

std::string codePageKey(const std::string& path) {
    if (path.empty()) return {};
    const std::string name = absolutePath(path);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string key;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Unsigned, since where char is signed a UTF-8 byte above 0x7F would pass for a control
        // character and index kHex below zero.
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

} // namespace quillo
