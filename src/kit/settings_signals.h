// The settings object's changes as a Qt signal, for the windows.
#pragma once

#include "settings/settings.h"

#include <QMetaType>
#include <QObject>

namespace quillo::kit {

/// Emits settingChanged() for every write of a key of the table (settings_keys.h) made through
/// `settings`, as long as it lives. The settings must outlive it.
class SettingsSignals final : public QObject {
    Q_OBJECT
public:
    explicit SettingsSignals(Settings& settings, QObject* parent = nullptr);
    ~SettingsSignals() override;
    SettingsSignals(const SettingsSignals&) = delete;
    SettingsSignals& operator=(const SettingsSignals&) = delete;

signals:
    /// The setting `key` (one of the table's, which outlive the run) was written; the settings
    /// give its new value. List sections and the guides' code pages are not told here.
    void settingChanged(const quillo::SettingKey& key);

private:
    Settings& m_settings;
    Settings::ListenerId m_subscription;
};

} // namespace quillo::kit

Q_DECLARE_METATYPE(quillo::SettingKey)
