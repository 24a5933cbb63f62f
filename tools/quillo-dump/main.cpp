// quillo-dump: prints a Norton Guide as JSON.
#include "byte_source.h"
#include "guide_dump.h"
#include "ng_file.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace {

constexpr const char* kUsage = "usage: quillo-dump GUIDE\n"
                               "Prints the guide's header, menus and every entry its menus lead to "
                               "as JSON on standard output.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string path = argv[1];
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::cerr << path << ": no such file\n";
        return 1;
    }
    if (!quillo::fileExists(path)) {
        std::cerr << path << ": is not a file\n";
        return 1;
    }
    if (!quillo::openFileSource(path)) {
        std::cerr << path << ": cannot be read\n";
        return 1;
    }
    quillo::NgFile ng = quillo::NgFile::New(path);
    if (!ng.cTitle()) {
        std::cerr << path << ": is not a valid NG file\n";
        return 1;
    }
    ng.Open();
    if (ng.nHandle() < 0) {
        std::cerr << path << ": cannot be read\n";
        return 1;
    }
    std::ostringstream out;
    quillo::dumpGuide(ng, out);
    ng.Close();
    std::cout << out.str();
    std::cout.flush();
    return std::cout ? 0 : 1;
}
