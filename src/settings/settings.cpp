#include "settings/settings.h"

#include "guide/oem.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace quillo {

namespace {

// The three keys of a font section differ from the short list font only in their section.
SettingKey inSection(const SettingKey& key, std::string_view section) {
    return {section, key.key, key.kind, key.defaultText};
}

/// A value is one line of the file: what is stored of `value`, and so what listeners are told.
std::string_view storedLine(std::string_view value) {
    return value.substr(0, value.find_first_of("\r\n"));
}

std::string_view logicalText(bool value) {
    return value ? ".T." : ".F.";
}

} // namespace

bool SettingChange::is(const SettingKey& setting) const {
    return sameIniName(section, setting.section) && sameIniName(key, setting.key);
}

Settings::Settings(std::string path) : m_file(std::move(path)) {}

std::string Settings::text(const SettingKey& key) {
    return m_file.text(key.section, key.key, key.defaultText);
}

int Settings::integer(const SettingKey& key) {
    return m_file.integer(key.section, key.key, defaultInteger(key));
}

bool Settings::logical(const SettingKey& key) {
    return m_file.logical(key.section, key.key, defaultLogical(key));
}

bool Settings::peekLogical(const SettingKey& key) const {
    return m_file.peekLogical(key.section, key.key, defaultLogical(key));
}

void Settings::writeMissingDefaults(std::initializer_list<SettingKey> keys) {
    for (const SettingKey& key : keys) {
        switch (key.kind) {
        case SettingKind::Text:
            text(key);
            break;
        case SettingKind::Integer:
            integer(key);
            break;
        case SettingKind::Logical:
            logical(key);
            break;
        }
    }
}

void Settings::setText(const SettingKey& key, std::string_view value) {
    m_file.setText(key.section, key.key, value);
    notify(key.section, key.key, storedLine(value));
}

void Settings::setInteger(const SettingKey& key, int value) {
    m_file.setInteger(key.section, key.key, value);
    notify(key.section, key.key, std::to_string(value));
}

void Settings::setLogical(const SettingKey& key, bool value) {
    m_file.setLogical(key.section, key.key, value);
    notify(key.section, key.key, logicalText(value));
}

FontSetting Settings::font(std::string_view section) {
    FontSetting font;
    font.name = text(inSection(kShortFontName, section));
    font.width = integer(inSection(kShortFontWidth, section));
    font.height = integer(inSection(kShortFontHeight, section));
    return font;
}

void Settings::setFont(std::string_view section, const FontSetting& font) {
    setText(inSection(kShortFontName, section), font.name);
    setInteger(inSection(kShortFontWidth, section), font.width);
    setInteger(inSection(kShortFontHeight, section), font.height);
}

int Settings::guideCodePage(const std::string& path) const {
    const std::string key = codePageKey(path);
    if (key.empty()) return kDefaultCodePage;
    const std::optional<std::string> stored = m_file.findExact(kCodePagesSection, key);
    if (!stored) return kDefaultCodePage;
    const std::size_t start = std::min(stored->find_first_not_of(" \t"), stored->size());
    int number = 0;
    const char* end = stored->data() + stored->size();
    const auto [rest, error] = std::from_chars(stored->data() + start, end, number);
    if (error != std::errc() || rest == stored->data() + start) return kDefaultCodePage;
    return codePageTable(number) ? number : kDefaultCodePage;
}

void Settings::setGuideCodePage(const std::string& path, int codePage) {
    const std::string key = codePageKey(path);
    if (key.empty() || !codePageTable(codePage)) return;
    const std::string value = std::to_string(codePage);
    m_file.setExact(kCodePagesSection, key, value);
    notify(kCodePagesSection, key, value);
}

Settings::ListenerId Settings::subscribe(Listener listener) {
    m_subscriptions.push_back({++m_lastId, std::move(listener)});
    return m_lastId;
}

void Settings::unsubscribe(ListenerId id) {
    std::erase_if(m_subscriptions, [id](const Subscription& s) { return s.id == id; });
}

void Settings::notify(std::string_view section, std::string_view key, std::string_view value) {
    const SettingChange change{section, key, value};
    // Listeners may subscribe and unsubscribe while they are told: each is looked up afresh,
    // and called through a copy that outlives its own unsubscribing.
    std::vector<ListenerId> ids;
    ids.reserve(m_subscriptions.size());
    for (const Subscription& s : m_subscriptions)
        ids.push_back(s.id);
    for (const ListenerId id : ids) {
        const auto found = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                                        [id](const Subscription& s) { return s.id == id; });
        if (found == m_subscriptions.end()) continue;
        const Listener listener = found->listener;
        listener(change);
    }
}

} // namespace quillo
