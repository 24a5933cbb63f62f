// The run's one way to the settings file: typed reads and writes through the key table, and
// listeners told of every change.
#pragma once

#include "settings/ini_file.h"
#include "settings/settings_keys.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// A setting written through Settings: its section and key as the writer named them, and the
/// text stored for it (".T." or ".F." for a logical, the digits of a number). The views are
/// valid only while the listener runs.
struct SettingChange {
    std::string_view section;
    std::string_view key;
    std::string_view value;

    /// True when the change is of `setting` (names compared as the file compares them).
    bool is(const SettingKey& setting) const;
};

/// The settings file of the run, made once and handed to whoever reads or writes a setting.
///
/// Nothing is cached: every read reads the file afresh, so a value another program stored is
/// seen at the next read, and every write replaces the file atomically at once (see IniFile,
/// whose rules for reading, writing back and bad files hold here too). A read of a missing key
/// stores its default.
///
/// Every write tells the listeners which setting it wrote, after the file was written, and also
/// when the file could not be written: what the run asked for takes effect all the same.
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

    /// The stored value of `key`, or its default when it is missing. The kind is not checked:
    /// integer() of a Text key reads its text as a number.
    std::string text(const SettingKey& key);
    int integer(const SettingKey& key);
    bool logical(const SettingKey& key);
    /// What logical() gives, without storing the default of a missing key.
    bool peekLogical(const SettingKey& key) const;
    /// Reads each of `keys` as its kind, which stores the defaults of those that are missing.
    void writeMissingDefaults(std::initializer_list<SettingKey> keys);

    void setText(const SettingKey& key, std::string_view value);
    void setInteger(const SettingKey& key, int value);
    void setLogical(const SettingKey& key, bool value);

    /// Name, Width and Height of the font section `section` (kShortFontSection and the like),
    /// read in that order with the font keys' defaults.
    FontSetting font(std::string_view section);
    /// Stores the three keys of `section`, each write told to the listeners.
    void setFont(std::string_view section, const FontSetting& font);

    /// The code page remembered for the guide at `path` (as the file system names it: paths
    /// that differ only in case are other guides); kDefaultCodePage when none is remembered or
    /// the stored one is not supported. Looking up writes nothing.
    int guideCodePage(const std::string& path) const;
    /// Remembers `codePage` for the guide at `path` under codePageKey(path) in
    /// kCodePagesSection; an unsupported number or an empty path is not stored (nor told).
    void setGuideCodePage(const std::string& path, int codePage);

    /// Adds a listener, told of every write from now on; the id ends it.
    ListenerId subscribe(Listener listener);
    /// Ends the subscription `id`; an id that is not subscribed is ignored. A listener may end
    /// its own or another's subscription while it is told.
    void unsubscribe(ListenerId id);

private:
    void notify(std::string_view section, std::string_view key, std::string_view value);

    struct Subscription {
        ListenerId id;
        Listener listener;
    };

    IniFile m_file;
    std::vector<Subscription> m_subscriptions;
    ListenerId m_lastId = 0;
};

} // namespace quillo
