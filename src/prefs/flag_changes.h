// Writing a flag of the Preferences dialog to the settings file the moment it changes.
#pragma once

#include "prefs/prefs_context.h"

namespace quillo {

/// Each stores the flag's current value in "Misc." as ".T." or ".F."; the check box has
/// already flipped the flag when they run, so they never change it.
void CHANGECONF(const PrefsContext& ctx); // confirmExit  -> "ConfirmExit"
void CHANGECLIP(const PrefsContext& ctx); // addClipboard -> "AddClipBoard"
void CHANGEWINH(const PrefsContext& ctx); // winHelp      -> "Winhelp"
void CHANGEGLOB(const PrefsContext& ctx); // globalShort  -> "GlobalShort"
void CHANGEALPH(const PrefsContext& ctx); // alphaSort    -> "AlphaSort"
void CHANGEIDEN(const PrefsContext& ctx); // identify     -> "Identify"
/// Stores formatting -> "Formatting", then has the open windows shown again.
void CHANGEFORM(const PrefsContext& ctx);

} // namespace quillo
