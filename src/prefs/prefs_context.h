// What the Preferences dialog works on: the flags of the run, the texts of the run's
// language, the way to repaint the frame's background and the open guide's code page.
#pragma once

#include "settings/texts.h"

#include <QBrush>
#include <QString>

#include <functional>
#include <string>

namespace quillo {

/// The flags are the application's own; the dialog flips them and stores them at once.
struct PrefsContext {
    bool& confirmExit;
    bool& addClipboard;
    bool& winHelp;
    bool& globalShort;
    bool& alphaSort;
    bool& identify;
    bool& formatting;
    /// The texts the dialog is labelled with; they must outlive it.
    const Texts* texts = &kTextsInEnglish;
    /// Paints the frame's background with the brush at once; may be empty.
    std::function<void(const QBrush&)> applyBrush;
    /// Shows the open windows again after "Show formatting" changed; may be empty.
    std::function<void()> applyFormatting = {};
    /// The open guide's path as it was opened, "" when no guide is open, and the code page
    /// it is read with. The dialog offers another code page only for an open guide.
    std::string guidePath = {};
    int codePage = 437;
    /// Reads the open guide again with the code page just stored for it; may be empty.
    std::function<void()> rereadGuide = {};
};

} // namespace quillo
