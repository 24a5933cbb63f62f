// Where an entry belongs, as the hit lists show it: "guide » menu » item".
#pragma once

#include "guide/ng_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// "title » menu » item" for item `itemNumber` of menu `menuNumber` (both 1-based) of a guide
/// titled `guideTitle` with `menus`: the title and texts trimmed, '&' dropped from the menu
/// texts; without the item when its number lies outside the menu, and empty when the menu
/// number lies outside the menus.
std::u16string entryLocation(std::u16string_view guideTitle, const std::vector<NgMenu>& menus,
                             int menuNumber, int itemNumber);

/// A guide menu's title or item as a label shows it: the text without its '&' characters (the
/// accelerator marks of the menus the guide was written for).
std::u16string menuLabel(std::u16string_view text);

/// Where an entry of no menu belongs: the guide's title, trimmed.
std::u16string guideLocation(std::u16string_view guideTitle);

/// `text` without the white space at either end, as Qt's trimming takes it, so that the
/// viewer's forms and these agree.
std::u16string_view trimmedText(std::u16string_view text);

} // namespace quillo
