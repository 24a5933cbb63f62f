/*
 * Passes changes on from a settings subscription to a Qt signal, dropping those the key table does
 * not have.
 */
#include "kit/settings_signals.h"

#include "settings/settings_keys.h"

namespace quillo::kit {

SettingsSignals::SettingsSignals(Settings& settings, QObject* parent)
    : QObject(parent), m_settings(settings),
      m_subscription(settings.subscribe([this](const SettingChange& change) {
          if (const SettingKey* key = tableKey(change.section, change.key))
              emit settingChanged(*key);
      })) {}

SettingsSignals::~SettingsSignals() {
    // The callback holds `this`, so it ends with the object.
    m_settings.unsubscribe(m_subscription);
}

} // namespace quillo::kit
