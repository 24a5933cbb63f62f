// Help files are not read here: they go to whatever program the desktop opens them with.
#pragma once

#include "base/texts.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace quillo::select {

/// Hands a URL to a program; true when one took it.
using UrlOpener = std::function<bool(const QUrl&)>;

/// Replaces the desktop's opener (an empty one restores it); returns the previous one.
UrlOpener setHelpOpener(UrlOpener opener);

/// Hands the help file at `path` to the desktop. When the file is gone or no program takes
/// it, a warning box in the language of `texts` says so. True when the file was handed over.
bool openHelpFile(QWidget* parent, const QString& path, const Texts& texts);

} // namespace quillo::select
