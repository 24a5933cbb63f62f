// Window titles and menu labels made from guide texts.
#pragma once

#include "guide/ng_file.h"

#include <QString>

#include <vector>

namespace quillo {

/// A short title from the first line of `text`: its first word, or its first two words when a
/// single blank stands between them.
QString shortTitle(const QString& text);

/// A guide menu item's label: the item text without its "&" characters.
QString menuItemLabel(const QString& item);

/// The title of the window a guide menu item opens: menu title, " > ", item text, with every
/// double quote turned into a blank.
QString menuItemTitle(const QString& menuTitle, const QString& item);

/// The frame's caption for a guide titled `title`.
QString frameCaption(const QString& title);

/// Where an entry belongs, "guide » menu » item", from its 1-based menu and item numbers; the
/// item is left out when the menu has no such item, and the result is "" when the guide has no
/// such menu (the entry records none). Texts are shown without their "&" and outer blanks.
QString entryLocation(const QString& guideTitle, const std::vector<NgMenu>& menus, int menuNumber,
                      int itemNumber);

} // namespace quillo
