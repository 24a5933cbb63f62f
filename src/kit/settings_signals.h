// The settings object's changes as a Qt signal, for the windows.
#pragma once

#include "settings/settings.h"

#include <QObject>
#include <QString>

namespace quillo::kit {

/// Emits settingChanged() for every write made through `settings`, as long as it lives. The
/// settings must outlive it.
class SettingsSignals final : public QObject {
    Q_OBJECT
public:
    explicit SettingsSignals(Settings& settings, QObject* parent = nullptr);
    ~SettingsSignals() override;
    SettingsSignals(const SettingsSignals&) = delete;
    SettingsSignals& operator=(const SettingsSignals&) = delete;

signals:
    /// A setting was written: its section and key as the writer named them, and the text
    /// stored (".T." or ".F." for a logical).
    void settingChanged(const QString& section, const QString& key, const QString& value);

private:
    Settings& m_settings;
    Settings::ListenerId m_subscription;
};

/// True when `section` and `key`, as settingChanged() names them, are those of `setting`.
bool isSetting(const SettingKey& setting, const QString& section, const QString& key);

} // namespace quillo::kit
