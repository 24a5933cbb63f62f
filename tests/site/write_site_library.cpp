// Writes the test library of quillo-site (site_library.h): quillo-write-site-library FOLDER
#include "site/site_library.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quillo-write-site-library FOLDER\n";
        return 2;
    }
    if (!quillo::testing::writeSiteLibrary(argv[1])) {
        std::cerr << argv[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
