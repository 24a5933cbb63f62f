// The Preferences dialog.
#pragma once

#include "prefs/prefs_context.h"

#include <QWidget>

namespace quillo {

/// Shows the Preferences dialog, modal over `parent`, and returns when it closes. Every change
/// is applied and stored the moment it is made; closing the dialog undoes nothing.
void showPreferences(QWidget* parent, PrefsContext& ctx);

} // namespace quillo
