// What the Preferences dialog works on: the run's settings, the texts of the run's language and
// the open guide's code page.
#pragma once

#include "settings/settings.h"

#include <QString>

#include <functional>
#include <string>

namespace quillo {

/// The dialog reads and stores every setting through `settings` at once; whoever shows what a
/// setting changes learns of the change from the settings' listeners.
struct PrefsContext {
    Settings& settings;
    /// Localised text n (10 to 590); without it the English texts are shown.
    std::function<QString(int n)> text;
    /// The open guide's path as it was opened, "" when no guide is open, and the code page
    /// it is read with. The dialog offers another code page only for an open guide.
    std::string guidePath = {};
    int codePage = 437;
    /// Reads the open guide again with the code page just stored for it; may be empty.
    std::function<void()> rereadGuide = {};
};

/// Text n of the context, or the English text when the context has no text function.
QString prefsText(const PrefsContext& ctx, int n);

} // namespace quillo
