// Writes the test library of quillo-site (site_library.h), or a synthetic one of COUNT guides:
//   quillo-write-site-library FOLDER
//   quillo-write-site-library --synthetic COUNT FOLDER
#include "site/site_library.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const bool synthetic = argc == 4 && std::string(argv[1]) == "--synthetic";
    if (argc != 2 && !synthetic) {
        std::cerr << "usage: quillo-write-site-library [--synthetic COUNT] FOLDER\n";
        return 2;
    }
    const std::string folder = argv[argc - 1];
    const bool written = synthetic
                             ? quillo::testing::writeSyntheticLibrary(folder, std::stoul(argv[2]))
                             : quillo::testing::writeSiteLibrary(folder);
    if (!written) {
        std::cerr << folder << ": cannot be written\n";
        return 1;
    }
    return 0;
}
