/*
 * Reads and writes typed settings through an IniFile and tells subscribers what was written. Reads
 * look first at what failed writes left in memory and then at the file. The setters turn their
 * values into stored text and pass them to write(), which stores them together with those
 * leftovers and then notifies. Whole sections go through setSection() or editSection() and are
 * kept separately when the file cannot be written. A successful store empties both collections; a
 * failed one leaves them for the next attempt.
 */
#include "settings/settings.h"

#include "guide/code_page_guess.h"
#include "guide/oem.h"
#include "settings/absolute_path.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace quillo {

namespace {

// The three keys of a font section differ from the short list font only in their section.
SettingKey inSection(const SettingKey& key, std::string_view section) {
    // The copy keeps the kind, key name, default and range, so one set of font keys serves several
    // sections.
    SettingKey moved = key;
    moved.section = section;
    return moved;
}

/// A value is one line of the file: what is stored of `value`, and so what listeners are told.
std::string storedText(const SettingKey& key, std::string_view value) {
    // Without a line break the search gives npos and the whole value is taken; "a\nb" becomes "a".
    // The cut comes before absolutePath(), so a path is resolved from its first line alone.
    const std::string line(value.substr(0, value.find_first_of("\r\n")));
    return key.kind == SettingKind::Path ? absolutePath(line) : line;
}

IniValue iniValue(const SettingKey& key, std::string text) {
    return {std::string(key.section), std::string(key.key), std::move(text)};
}

std::string logicalText(bool value) {
    return value ? ".T." : ".F.";
}

/// What a read of the file gives for the stored text `value`.
std::string asRead(const std::string& value) {
    // Kept values are held in full but cut here on reading, so a caller gets the same text whether
    // or not the write succeeded.
    return value.substr(0, kMaxIniValueLength);
}

std::string_view trimmed(std::string_view s) {
    const std::size_t start = std::min(s.find_first_not_of(" \t"), s.size());
    const std::size_t end = s.find_last_not_of(" \t");
    // A string of blanks has no last non-blank character and gives an empty view. For " ab " start
    // is 1 and end is 2, so two characters are taken.
    return end == std::string_view::npos ? std::string_view() : s.substr(start, end + 1 - start);
}

/// True when `value` is stored under `key` of `section`, as the file matches the two.
bool storedUnder(const IniValue& value, std::string_view section, std::string_view key,
                 KeyMatch match) {
    // Section names match in any case even for exact keys; the match mode concerns the key alone.
    if (!sameIniName(value.section, section)) return false;
    // One exact side is enough to make case count, so a kept value for "/g/A.ng" does not stand in
    // for "/g/a.ng".
    if (match == KeyMatch::Exact || value.match == KeyMatch::Exact)
        return trimmed(value.key) == trimmed(key);
    return sameIniName(value.key, key);
}

} // namespace

bool SettingChange::is(const SettingKey& setting) const {
    return sameIniName(section, setting.section) && sameIniName(key, setting.key);
}

bool SettingChange::isWholeSection(std::string_view name) const {
    return key.empty() && sameIniName(section, name);
}

Settings::Settings(std::string path) : m_file(std::move(path)) {}

std::string Settings::text(const SettingKey& key) {
    // A kept value answers without touching the file, so no default is written back while one
    // exists.
    if (const IniValue* kept = unsaved(key.section, key.key, KeyMatch::AnyCase))
        return asRead(kept->value);
    return m_file.text(key.section, key.key, key.defaultText);
}

int Settings::integer(const SettingKey& key) {
    const IniValue* kept = unsaved(key.section, key.key, KeyMatch::AnyCase);
    const int stored = kept ? iniInteger(asRead(kept->value))
                            : m_file.integer(key.section, key.key, defaultInteger(key));
    // The range is applied to the result, not to the file: 500 stored under a key limited to 100
    // reads as 100. Defaults and kept values pass through the same clamp, which needs minimum <=
    // maximum.
    return std::clamp(stored, key.minimum, key.maximum);
}

bool Settings::logical(const SettingKey& key) {
    if (const IniValue* kept = unsaved(key.section, key.key, KeyMatch::AnyCase))
        return iniLogical(asRead(kept->value));
    return m_file.logical(key.section, key.key, defaultLogical(key));
}

bool Settings::peekLogical(const SettingKey& key) const {
    if (const IniValue* kept = unsaved(key.section, key.key, KeyMatch::AnyCase))
        return iniLogical(asRead(kept->value));
    return m_file.peekLogical(key.section, key.key, defaultLogical(key));
}

// The results are dropped because the reads are made for their side effect of creating missing
// keys. Logical keys must use logical() here, as peekLogical() would create nothing.
void Settings::writeMissingDefaults(std::initializer_list<SettingKey> keys) {
    for (const SettingKey& key : keys) {
        switch (key.kind) {
        case SettingKind::Text:
        case SettingKind::Path:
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
    write({iniValue(key, storedText(key, value))});
}

void Settings::setInteger(const SettingKey& key, int value) {
    // The number is stored as given, without a range check; integer() applies the key's range when
    // it is read.
    write({iniValue(key, std::to_string(value))});
}

void Settings::setLogical(const SettingKey& key, bool value) {
    write({iniValue(key, logicalText(value))});
}

void Settings::setIntegers(const std::vector<IntegerSetting>& values) {
    std::vector<IniValue> written;
    for (const IntegerSetting& setting : values)
        written.push_back(iniValue(setting.key, std::to_string(setting.value)));
    write(written);
}

void Settings::setTexts(const std::vector<TextSetting>& values) {
    std::vector<IniValue> written;
    for (const TextSetting& setting : values)
        written.push_back(iniValue(setting.key, storedText(setting.key, setting.value)));
    write(written);
}

FontSetting Settings::font(std::string_view section) {
    FontSetting font;
    font.name = text(inSection(kShortFontName, section));
    font.width = integer(inSection(kShortFontWidth, section));
    font.height = integer(inSection(kShortFontHeight, section));
    return font;
}

void Settings::setFont(std::string_view section, const FontSetting& font) {
    const SettingKey name = inSection(kShortFontName, section);
    // One call to write() keeps the three values together, so a listener told of the name can
    // already read the new width and height.
    write({iniValue(name, storedText(name, font.name)),
           iniValue(inSection(kShortFontWidth, section), std::to_string(font.width)),
           iniValue(inSection(kShortFontHeight, section), std::to_string(font.height))});
}

std::optional<int> Settings::storedGuideCodePage(const std::string& path) const {
    const std::string key = codePageKey(path);
    if (key.empty()) return std::nullopt;
    // A kept value settles the answer: the file is not asked, even if the kept text yields no
    // supported code page.
    if (const IniValue* kept = unsaved(kCodePagesSection, key, KeyMatch::Exact))
        return storedCodePage(asRead(kept->value));
    const std::optional<std::string> stored = m_file.findExact(kCodePagesSection, key);
    return stored ? storedCodePage(*stored) : std::nullopt;
}

int Settings::guideCodePage(const std::string& path) const {
    return knownOrGuessedCodePage(path, storedGuideCodePage(path));
}

void Settings::forgetGuideCodePage(const std::string& path) {
    const std::string key = codePageKey(path);
    if (key.empty() || !storedGuideCodePage(path)) return;
    std::vector<IniEntry> entries = sectionEntries(kCodePagesSection);
    // The comparison is exact, so the entry of a guide whose path differs only in case stays.
    // Repeated lines with this key all go.
    std::erase_if(entries, [&](const IniEntry& entry) { return entry.key == key; });
    setSection(kCodePagesSection, std::move(entries));
}

StoredCodePages Settings::storedCodePages() const {
    return StoredCodePages(sectionEntries(kCodePagesSection));
}

void Settings::setGuideCodePage(const std::string& path, int codePage) {
    const std::string key = codePageKey(path);
    // codePageTable() serves as the test for a supported number; returning here means that neither
    // the file nor the listeners see a refused one.
    if (key.empty() || !codePageTable(codePage)) return;
    write({{std::string(kCodePagesSection), key, std::to_string(codePage), KeyMatch::Exact}});
}

std::vector<IniEntry> Settings::sectionEntries(std::string_view section) const {
    for (const IniSection& kept : m_unsavedSections)
        if (sameIniName(kept.name, section)) {
            // The entries are copied before their values are cut, so the kept section still holds
            // the full text for the next write attempt.
            std::vector<IniEntry> entries = kept.entries;
            for (IniEntry& entry : entries)
                entry.value = asRead(entry.value);
            return entries;
        }
    return m_file.sectionEntries(section);
}

void Settings::setSection(std::string_view section, std::vector<IniEntry> entries) {
    // The cut is made here as well as in the file, because these entries are what reads give if
    // the write fails.
    for (IniEntry& entry : entries)
        entry.value = entry.value.substr(0, entry.value.find_first_of("\r\n"));
    // The new section replaces whatever failed writes left in it.
    std::erase_if(m_unsaved,
                  [section](const IniValue& kept) { return sameIniName(kept.section, section); });
    // Removing the earlier replacement leaves one per section name, which lets sectionEntries()
    // stop at the first match.
    std::erase_if(m_unsavedSections,
                  [section](const IniSection& kept) { return sameIniName(kept.name, section); });
    // The section is queued before the store: success clears the queue, and failure leaves the
    // section there for reads and later writes.
    m_unsavedSections.push_back({std::string(section), std::move(entries)});
    storeWithUnsaved({});
    notify(section, {}, {});
}

void Settings::editSection(std::string_view section,
                           const std::function<bool(std::vector<IniEntry>& entries)>& edit) {
    // A section a failed write left is changed where it is kept, and written with the rest.
    for (IniSection& kept : m_unsavedSections)
        if (sameIniName(kept.name, section)) {
            std::vector<IniEntry> entries = sectionEntries(section);
            // The edit worked on a copy, so refusing it leaves the kept section as it was.
            if (!edit(entries)) return;
            setSection(section, std::move(entries));
            // setSection() has changed m_unsavedSections, which invalidates this loop's iterators,
            // so the loop must not go on.
            return;
        }
    // Stays empty until the callback has run. After a failed store this tells whether the edit was
    // already made, so that it is not applied twice.
    std::optional<std::vector<IniEntry>> edited;
    bool changed = false;
    const SectionEdit change{std::string(section), [&](std::vector<IniEntry>& entries) {
                                 changed = edit(entries);
                                 // The list is copied out because the change must survive a write
                                 // that fails after the edit.
                                 edited = entries;
                                 return changed;
                             }};
    std::vector<IniValue> values = m_unsaved;
    if (m_file.store(m_unsavedSections, values, change)) {
        m_unsaved.clear();
        m_unsavedSections.clear();
    } else {
        if (!edited) { // the file could not be read: the change is made to what a read gives
            std::vector<IniEntry> entries = sectionEntries(section);
            changed = edit(entries);
            edited = std::move(entries);
        }
        // When the edit changed nothing, a failed store adds nothing new, and earlier leftovers
        // wait as before.
        if (changed) {
            for (IniEntry& entry : *edited)
                entry.value = entry.value.substr(0, entry.value.find_first_of("\r\n"));
            std::erase_if(m_unsaved, [section](const IniValue& kept) {
                return sameIniName(kept.section, section);
            });
            // No replacement of this name can be present yet, since the loop above returns when it
            // finds one.
            m_unsavedSections.push_back({std::string(section), std::move(*edited)});
        }
    }
    if (changed) notify(section, {}, {});
}

void Settings::write(const std::vector<IniValue>& values) {
    // The result can be ignored: values that failed to reach the file are kept and read back, so
    // listeners see the new state either way.
    storeWithUnsaved(values);
    for (const IniValue& value : values)
        notify(value.section, value.key, value.value);
}

bool Settings::storeWithUnsaved(const std::vector<IniValue>& values) {
    std::vector<IniValue> all;
    for (const IniValue& kept : m_unsaved) {
        // unsaved() returns the first match, so an older value left in the list would hide the
        // newer one. With A=1 and B=2 kept, writing A=3 gives B=2, A=3.
        const bool replaced = std::any_of(values.begin(), values.end(), [&](const IniValue& v) {
            return storedUnder(kept, v.section, v.key, v.match);
        });
        if (!replaced) all.push_back(kept);
    }
    all.insert(all.end(), values.begin(), values.end());
    if (m_file.store(m_unsavedSections, all)) {
        m_unsaved.clear();
        m_unsavedSections.clear();
        return true;
    }
    // The new values join the older ones for the next attempt. m_unsavedSections is left alone, so
    // its sections are tried again too.
    m_unsaved = std::move(all);
    return false;
}

const IniValue* Settings::unsaved(std::string_view section, std::string_view key,
                                  KeyMatch match) const {
    // The pointer refers into m_unsaved and is good only until that vector next changes.
    for (const IniValue& kept : m_unsaved)
        if (storedUnder(kept, section, key, match)) return &kept;
    return nullptr;
}

Settings::ListenerId Settings::subscribe(Listener listener) {
    // The counter is raised before use, so the first id is 1.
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
    // The ids are fixed before the first call: a listener added during this round is not told of
    // this change, and one ended before its turn is skipped below.
    for (const Subscription& s : m_subscriptions)
        ids.push_back(s.id);
    for (const ListenerId id : ids) {
        const auto found = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                                        [id](const Subscription& s) { return s.id == id; });
        if (found == m_subscriptions.end()) continue;
        const Listener listener = found->listener;
        // A listener that writes a setting starts a nested round here, so later listeners hear of
        // that inner change before this one.
        listener(change);
    }
}

} // namespace quillo
