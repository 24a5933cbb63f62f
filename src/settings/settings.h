// The run's one way to the settings file: typed reads and writes through the key table, and
// listeners told of every change.
#pragma once

#include "settings/ini_file.h"
#include "settings/settings_keys.h"
#include "settings/stored_code_pages.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// A setting written through Settings: its section and key as the writer named them, and the
/// text stored for it (".T." or ".F." for a logical, the digits of a number). A whole section
/// replaced at once (Settings::setSection()) is one change with an empty key and an empty
/// value. The views are valid only while the listener runs.
struct SettingChange {
    std::string_view section;
    std::string_view key;
    std::string_view value;

    /// True when the change is of `setting` (names compared as the file compares them).
    bool is(const SettingKey& setting) const;
    /// True when the change replaced the whole section `name`.
    bool isWholeSection(std::string_view name) const;
};

/// A number to store under an Integer key, in a write of several keys at once.
struct IntegerSetting {
    SettingKey key;
    int value;
};

/// A text to store under a Text or Path key, in a write of several keys at once.
struct TextSetting {
    SettingKey key;
    std::string value;
};

/// The settings file of the run, made once and handed to whoever reads or writes a setting.
///
/// Every read sees the file as it is now, so a value another program stored is seen at the
/// next read, and every write replaces the file atomically at once (see IniFile, whose rules
/// for reading, writing back, locking and bad files hold here too). A read of a missing key
/// stores its default. Keys that belong together are written together (setIntegers(),
/// setFont(), setTexts()), so no reader sees some of them changed and others not.
///
/// A value whose write failed (the file or its folder cannot be written) is kept for the run:
/// reads give it instead of what the file holds, and every later write tries to store it again
/// until one succeeds. Every write tells the listeners which setting it wrote, after the file
/// was written, and also when the file could not be written: what the run asked for takes
/// effect all the same.
class Settings final {
public:
    using Listener = std::function<void(const SettingChange& change)>;
    /// Names a subscription; never 0.
    using ListenerId = unsigned;

    /// The settings in the file at `path` (settingsFilePath() for the run's own).
    explicit Settings(std::string path);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    const std::string& path() const { return m_file.path(); }
    /// How many times the settings file was read and parsed so far.
    std::size_t fileReads() const { return m_file.parseCount(); }

    /// The stored value of `key`, or its default when it is missing. The kind is not checked:
    /// integer() of a Text key reads its text as a number.
    std::string text(const SettingKey& key);
    /// The stored number, brought within the key's minimum and maximum.
    int integer(const SettingKey& key);
    bool logical(const SettingKey& key);
    /// What logical() gives, without storing the default of a missing key.
    bool peekLogical(const SettingKey& key) const;
    /// Reads each of `keys` as its kind, which stores the defaults of those that are missing.
    void writeMissingDefaults(std::initializer_list<SettingKey> keys);

    /// Stores `value` up to its first line break; for a Path key, as absolutePath() makes it.
    void setText(const SettingKey& key, std::string_view value);
    void setInteger(const SettingKey& key, int value);
    void setLogical(const SettingKey& key, bool value);
    /// Stores all of `values` in one write, told to the listeners in their order.
    void setIntegers(const std::vector<IntegerSetting>& values);
    /// Stores all of `values` in one write, each as setText() stores it, told in their order.
    void setTexts(const std::vector<TextSetting>& values);

    /// Name, Width and Height of the font section `section` (kShortFontSection and the like),
    /// read in that order with the font keys' defaults.
    FontSetting font(std::string_view section);
    /// Stores the three keys of `section` in one write, each told to the listeners.
    void setFont(std::string_view section, const FontSetting& font);

    /// Every key=value line of the list section `section`, in the order of the file (see
    /// IniFile::sectionEntries()); a replacement whose write failed is read instead.
    std::vector<IniEntry> sectionEntries(std::string_view section) const;
    /// Replaces the whole section `section` by `entries` in one write (see
    /// IniFile::setSection()), for sections that hold a list; the listeners are told once, as a
    /// change of the whole section (an empty key).
    void setSection(std::string_view section, std::vector<IniEntry> entries);
    /// Lets `edit` change the list section `section` as it is stored at the moment of the write
    /// (see IniFile::store(..., SectionEdit)): read, changed and written under one lock, so a
    /// change another Quillo made in between is kept. When the file cannot be written, what
    /// `edit` made of the section as read is kept as setSection() keeps it. Told to the
    /// listeners as setSection() tells, when `edit` changed the section.
    void editSection(std::string_view section,
                     const std::function<bool(std::vector<IniEntry>& entries)>& edit);

    /// The code page remembered for the guide at `path` (as the file system names it: paths
    /// that differ only in case are other guides; a relative path is taken from the current
    /// folder); nothing when none is remembered or the stored one is not supported. Looking up
    /// writes nothing.
    std::optional<int> storedGuideCodePage(const std::string& path) const;
    /// The code page the guide at `path` is read in: the one remembered for it, else the guess
    /// of its texts (guessCodePage(), which reads a little of the file).
    int guideCodePage(const std::string& path) const;
    /// Forgets the code page remembered for the guide at `path`, so that it is guessed again;
    /// nothing is written when none is remembered.
    void forgetGuideCodePage(const std::string& path);
    /// Every code page remembered, read now, for readers of many guides on other threads.
    StoredCodePages storedCodePages() const;
    /// Remembers `codePage` for the guide at `path` under codePageKey(path) in
    /// kCodePagesSection; an unsupported number or an empty path is not stored (nor told).
    void setGuideCodePage(const std::string& path, int codePage);

    /// Adds a listener, told of every write from now on; the id ends it.
    ListenerId subscribe(Listener listener);
    /// Ends the subscription `id`; an id that is not subscribed is ignored. A listener may end
    /// its own or another's subscription while it is told.
    void unsubscribe(ListenerId id);

private:
    /// Writes `values` (stored lines already) with the values kept from writes that failed,
    /// and tells the listeners of `values`.
    void write(const std::vector<IniValue>& values);
    /// Writes what writes that failed left, with `values`; true when the file holds it all.
    bool storeWithUnsaved(const std::vector<IniValue>& values);
    /// The value a write that failed left for the key, if any.
    const IniValue* unsaved(std::string_view section, std::string_view key, KeyMatch match) const;
    void notify(std::string_view section, std::string_view key, std::string_view value);

    struct Subscription {
        ListenerId id;
        Listener listener;
    };

    IniFile m_file;
    std::vector<IniValue> m_unsaved;           // values whose write failed, oldest first
    std::vector<IniSection> m_unsavedSections; // sections whose write failed
    std::vector<Subscription> m_subscriptions;
    ListenerId m_lastId = 0;
};

} // namespace quillo
