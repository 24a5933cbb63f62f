/*
 * Forwards each change the settings report to a Qt signal, turning its UTF-8 texts into QString,
 * and compares such names with a known setting.
 */
#include "kit/settings_signals.h"

namespace quillo::kit {

namespace {

QString fromView(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

SettingsSignals::SettingsSignals(Settings& settings, QObject* parent)
    : QObject(parent), m_settings(settings),
      m_subscription(settings.subscribe([this](const SettingChange& change) {
          emit settingChanged(fromView(change.section), fromView(change.key),
                              fromView(change.value));
      })) {}

SettingsSignals::~SettingsSignals() {
    // The subscribed function holds `this`, so it must be gone before the object is.
    m_settings.unsubscribe(m_subscription);
}

bool isSetting(const SettingKey& setting, const QString& section, const QString& key) {
    const std::string s = section.toStdString(), k = key.toStdString();
    return SettingChange{s, k, {}}.is(setting);
}

} // namespace quillo::kit
