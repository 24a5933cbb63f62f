// What the Preferences dialog works on: the run's settings, the texts of the run's language, the
// open guide's code page and the chooser of the library's folders.
#pragma once

#include "base/texts.h"
#include "settings/settings.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace quillo {

/// The dialog reads and stores every setting through `settings` at once; whoever shows what a
/// setting changes learns of the change from the settings' listeners.
struct PrefsContext {
    Settings& settings;
    /// The texts the dialog is labelled with; they must outlive it.
    const Texts* texts = &kTextsInEnglish;
    /// The open guide's path as it was opened, "" when no guide is open, the code page stored
    /// for it (none: it is read in the guessed one) and the one its texts are guessed to be
    /// in. The dialog offers another code page only for an open guide.
    std::string guidePath = {};
    std::optional<int> storedCodePage = {};
    int guessedCodePage = 437;
    /// Reads the open guide again with the code page just stored for it, or forgotten; may be
    /// empty.
    std::function<void()> rereadGuide = {};
    /// Asks for a folder to add to the library, with the dialog `parent`: the folder chosen, or
    /// "" when none was. Empty: the folder chooser dialog (chooseFolder()).
    std::function<QString(QWidget* parent)> chooseFolder = {};
};

} // namespace quillo
