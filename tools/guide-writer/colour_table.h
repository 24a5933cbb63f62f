// A guide that shows every DOS colour attribute: every foreground on every background, the same
// table reversed, the font's styles, and a list of coloured lines.
#pragma once

#include "guide-writer/guide_writer.h"

namespace quillo::testing {

/// The guide and the ids of its two entries.
struct ColourTableGuide {
    GuideWriter writer;
    int table = 0; // the text: the two tables and the styles
    int list = 0;  // a list whose lines have colours of their own
};

/// Where a cell of the text stands: its line (0-based) and the column of its first character.
/// Each cell is four characters, " BF " for background B and foreground F in hexadecimal, all in
/// the cell's attribute.
struct CellPlace {
    int line = 0;
    int column = 0;
};

/// The cell of `attribute` (0x00 to 0xFF) in the table.
CellPlace colourCell(int attribute);
/// The cell of `attribute` in the reversed table.
CellPlace reversedColourCell(int attribute);

/// The guide, with a menu "Colours" whose items "Table" and "List" lead to the two entries.
ColourTableGuide colourTableGuide();

} // namespace quillo::testing
