// Saving the text of an entry to a file of the user's choice.
#pragma once

#include "base/texts.h"

#include <QString>
#include <QWidget>

namespace quillo {

/// A file name for a text titled `title`: the title with characters that cannot stand in a file
/// name replaced by "_", and ".txt"; "entry.txt" for an empty title.
QString suggestedFileName(const QString& title);

/// Writes `text` to `path` as UTF-8, every line break (CR LF, CR or LF) as LF; the file is
/// replaced only once the whole text is written. The reason when it fails, else "".
QString writeTextFile(const QString& path, const QString& text);

/// Asks where to save (the "Save As" dialog in the language of `texts`, starting with
/// `suggestedFileName(title)` in the folder used last in this run, else the home folder) and
/// writes the text; a failure is reported in a warning. False when nothing was written.
bool saveEntryText(QWidget* parent, const Texts& texts, const QString& title, const QString& text);

} // namespace quillo
