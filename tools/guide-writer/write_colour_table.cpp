// Writes the colour table guide (guide-writer/colour_table.h): quillo-write-colour-table OUTPUT
#include "guide-writer/colour_table.h"

#include <iostream>

// Saves the colour table guide to the single path given; exits with 2 on wrong usage, 1 when
// saving fails, otherwise 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quillo-write-colour-table OUTPUT\n";
        return 2;
    }
    if (!quillo::testing::colourTableGuide().writer.save(argv[1])) {
        std::cerr << argv[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
