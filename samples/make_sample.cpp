// Compiles a guide source text into a guide file: quillo-make-sample SOURCE OUTPUT
#include "guide-writer/guide_source.h"

#include <fstream>
#include <iostream>
#include <sstream>

// Reads the whole source into memory, compiles it and saves the result; the first step that fails
// ends the run with status 1, a wrong argument count with 2.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quillo-make-sample SOURCE OUTPUT\n";
        return 2;
    }
    // Binary mode hands the compiler the file's bytes unchanged, line endings included.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    // An empty file sets failbit on text, but str() still gives an empty string to compile.
    text << in.rdbuf();
    std::string error;
    const auto guide = quillo::testing::compileGuideSource(text.str(), &error);
    if (!guide) {
        std::cerr << argv[1] << ": " << error << '\n';
        return 1;
    }
    if (!guide->save(argv[2])) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
