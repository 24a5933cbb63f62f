// What the Preferences dialog works on: the flags of the run, the texts of the run's
// language and the way to repaint the frame's background.
#pragma once

#include <QBrush>
#include <QString>

#include <functional>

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
    /// Localised text n (10 to 550); without it the English texts are shown.
    std::function<QString(int n)> text;
    /// Paints the frame's background with the brush at once; may be empty.
    std::function<void(const QBrush&)> applyBrush;
    /// Shows the open windows again after "Show formatting" changed; may be empty.
    std::function<void()> applyFormatting;
};

/// Text n of the context, or the English text when the context has no text function.
QString prefsText(const PrefsContext& ctx, int n);

} // namespace quillo
