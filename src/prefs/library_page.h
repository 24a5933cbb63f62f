// The Library page of the Preferences dialog: the folders the guide library is read from.
#pragma once

#include "prefs/prefs_context.h"

#include <QString>
#include <QWidget>

namespace quillo {

/// Page LIBRARY: the list of the library's folders ("libraryFolders", with its label), the
/// buttons "addFolder" (asks for a folder through ctx.chooseFolder) and "removeFolder" (the
/// selected folder; disabled while none is selected), and a line ("libraryFallback") saying
/// what the library is without a folder. Every change is stored at once.
QWidget* makeLibraryPage(const PrefsContext& ctx);

/// The folder chooser dialog, opened on `start`, captioned `caption`: the folder chosen, or ""
/// when it was cancelled.
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start);

} // namespace quillo
