// Choosing the list, text and print fonts with the font dialog.
#pragma once

#include "settings/settings.h"

#include <QFont>
#include <QWidget>

#include <string_view>

namespace quillo {

/// Each reads its section ("ShortFont", "LongFont", "PrintFont"; the reads create missing keys
/// with their defaults), opens the font dialog on that font and, on OK, stores the face name,
/// width and height chosen; Cancel stores nothing. Windows read their font when they open, so
/// only windows opened afterwards show the new one.
void chooseListFont(QWidget* parent, Settings& settings);
void chooseTextFont(QWidget* parent, Settings& settings);
void choosePrintFont(QWidget* parent, Settings& settings);

/// The font choice behind the three: true when a font was stored.
bool chooseFont(QWidget* parent, Settings& settings, std::string_view section);

/// What the settings keep of `font`: its face, width 0 (the face's own width for the height)
/// and the negative pixel height of its characters on a screen of `dpi` dots per inch. Weight,
/// slant and the other effects are dropped.
FontSetting fontSettingOf(const QFont& font, qreal dpi);

} // namespace quillo
