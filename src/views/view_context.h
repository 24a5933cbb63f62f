// What a view window needs from the run: the texts it is labelled with and the settings it is
// drawn by, whose changes it follows.
#pragma once

#include "base/texts.h"
#include "kit/settings_signals.h"
#include "settings/settings.h"

namespace quillo {

/// Everything here must outlive the windows made with it.
struct ViewContext {
    const Texts& texts;
    Settings& settings;
    kit::SettingsSignals& settingsSignals;
};

} // namespace quillo
