/*
 * Builds a guide showing all 256 pairs of foreground and background as cells, once plain and once
 * reversed, and tells where an attribute's cell falls on that page. colourTableGuide() lays the
 * page out line by line, while colourCell() and reversedColourCell() work from the constants
 * alone, so a change to the lines or the cell width must be made in both. The writer is returned
 * unbuilt, together with its table and list entries.
 */
#include "guide-writer/colour_table.h"

#include <string>
#include <vector>

namespace quillo::testing {

namespace {

constexpr int kLabelWidth = 3;    // "B  " before a row's cells
constexpr int kCellWidth = 4;     // " BF "
constexpr int kTableLine = 2;     // the table's first row, background 0
// Two heading lines, 16 rows, a blank line and a caption come before it: 2 + 16 + 2 = 20.
constexpr int kReversedLine = 20; // the reversed table's first row

char hexDigit(int value) {
    return "0123456789ABCDEF"[value & 0x0F];
}

std::string attributeName(int attribute) {
    return {hexDigit(attribute >> 4), hexDigit(attribute)};
}

// The row of background `background`: its label, then each foreground's cell after the escape
// that sets its attribute.
std::string tableRow(int background) {
    std::string row = std::string(1, hexDigit(background)) + "  ";
    for (int foreground = 0; foreground < 16; ++foreground) {
        const std::string name = attributeName(background << 4 | foreground);
        // The escape takes up four characters of the string but no column, so a cell stays
        // kCellWidth wide.
        row += "^A";
        row += name;
        row += ' ';
        row += name;
        row += ' ';
    }
    return row;
}

std::string header() {
    std::string line(kLabelWidth, ' ');
    for (int foreground = 0; foreground < 16; ++foreground)
        line += std::string("  ") + hexDigit(foreground) + " ";
    return line;
}

} // namespace

CellPlace colourCell(int attribute) {
    return {kTableLine + ((attribute >> 4) & 0x0F), kLabelWidth + kCellWidth * (attribute & 0x0F)};
}

CellPlace reversedColourCell(int attribute) {
    CellPlace place = colourCell(attribute);
    place.line += kReversedLine - kTableLine;
    return place;
}

ColourTableGuide colourTableGuide() {
    ColourTableGuide g;
    g.writer.title = "Colour table";
    g.writer.credits = {"Every DOS colour attribute, for the classic look"};

    std::vector<std::string> lines = {"Every foreground (across) on every background (down):",
                                      header()};
    for (int background = 0; background < 16; ++background)
        lines.push_back(tableRow(background));
    lines.emplace_back();
    lines.emplace_back("The same, reversed:");
    for (int background = 0; background < 16; ++background)
        lines.push_back("^R" + tableRow(background));
    lines.emplace_back();
    lines.emplace_back(
        "Styles: ^Bbold^B, ^Uunderline^U, ^Rreverse^R, ^A1E^Byellow on blue, bold^N.");
    // The table goes in first because the list and the menu both need its entry as a target.
    g.table = g.writer.addLong(lines);

    g.list = g.writer.addShort({{"Plain light grey on black", Target::to(g.table)},
                                {"^A1EYellow on blue", Target::to(g.table)},
                                {"^A4FWhite on red", Target::to(g.table)},
                                {"^A70Black on light grey", Target::to(g.table)},
                                {"^A0ALight green on black", Target::to(g.table)},
                                {"^A9FBright white on light blue", Target::to(g.table)},
                                {"^RReverse", Target::to(g.table)}});
    g.writer.addMenu(
        {"Colours", {{"Table", Target::to(g.table)}, {"List", Target::to(g.list)}}, {}, {}});
    return g;
}

} // namespace quillo::testing
