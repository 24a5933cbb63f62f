// quillo-dump: prints a Norton Guide as JSON, as plain text or as one HTML page.
#include "base/open_error_text.h"
#include "base/texts.h"
#include "guide/ng_file.h"
#include "guide/oem.h"
#include "quillo-dump/command_line.h"
#include "quillo-dump/guide_dump.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: quillo-dump [--format json|text|html] [--code-page N] [--] GUIDE\n"
    "Prints the guide's header, menus and every entry its menus lead to on standard output:\n"
    "  json  one JSON object (the default)\n"
    "  text  every entry as plain text, each after a line naming its offset and kind\n"
    "  html  one self-contained HTML page, the menus as its contents and the links kept\n"
    "--code-page reads the guide's texts in DOS code page N: 437 (the default), 850, 852, 857,\n"
    "860, 863, 865 or 866. --format=FORMAT and --code-page=N work too.\n"
    "-- ends the options: the argument after it is the guide, even when it starts with -.\n"
    "-h, --help prints this text.\n";

enum class Format { Json, Text, Html };

std::optional<Format> formatNamed(std::string_view name) {
    if (name == "json") return Format::Json;
    if (name == "text") return Format::Text;
    if (name == "html") return Format::Html;
    return std::nullopt;
}

struct Arguments {
    Format format = Format::Json;
    const quillo::CodePageTable* table = &quillo::cp437();
    std::string path;
};

// The format and the guide, or nothing when the arguments are not understood.
std::optional<Arguments> parse(int argc, char** argv) {
    Arguments a;
    bool havePath = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // After "--" every argument is the guide's name, whatever it starts with.
        if (optionsEnded) {
            if (havePath) return std::nullopt;
            a.path = arg;
            havePath = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string_view> name;
        std::optional<std::string_view> codePage;
        if (arg == "--code-page") {
            if (++i == argc) return std::nullopt;
            codePage = argv[i];
        } else if (arg.starts_with("--code-page=")) {
            codePage = arg.substr(std::strlen("--code-page="));
        }
        if (codePage) {
            int number = 0;
            const auto [end, error] =
                std::from_chars(codePage->data(), codePage->data() + codePage->size(), number);
            if (error != std::errc() || end != codePage->data() + codePage->size())
                return std::nullopt;
            a.table = quillo::codePageTable(number);
            if (!a.table) return std::nullopt;
            continue;
        }
        if (arg == "--format") {
            if (++i == argc) return std::nullopt;
            name = argv[i];
        } else if (arg.starts_with("--format=")) {
            name = arg.substr(std::strlen("--format="));
        } else if (!havePath && !(arg.starts_with("-") && arg.size() > 1)) {
            a.path = arg;
            havePath = true;
            continue;
        } else {
            return std::nullopt;
        }
        const auto format = formatNamed(*name);
        if (!format) return std::nullopt;
        a.format = *format;
    }
    if (!havePath) return std::nullopt;
    return a;
}

// Dumps the guide the arguments name on standard output, as it is read; the exit status.
int dump(const Arguments& args) {
    const std::string& path = args.path;
    quillo::NgFile ng = quillo::NgFile::opened(path, args.table);
    if (const auto& error = ng.error()) {
        std::cerr << path << ": " << quillo::openErrorText(quillo::kTextsInEnglish, *error) << '\n';
        return 1;
    }
    switch (args.format) {
    case Format::Json:
        quillo::dumpGuide(ng, std::cout);
        break;
    case Format::Text:
        quillo::dumpGuideText(ng, std::cout);
        break;
    case Format::Html:
        quillo::dumpGuideHtml(ng, std::cout);
        break;
    }
    ng.close();
    std::cout.flush();
    return std::cout ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    quillo::writeStandardStreamsAsBytes();
    std::vector<std::string> arguments = quillo::programArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& a : arguments)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    argc = static_cast<int>(arguments.size());
    argv = pointers.data();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    // The dump writes through std::cout alone: its own buffer spares a call per piece.
    std::ios::sync_with_stdio(false);
    try {
        const auto args = parse(argc, argv);
        if (!args) {
            std::cerr << kUsage;
            return 2;
        }
        // Made before the dump starts, so that saying the memory ran out needs none.
        const std::string outOfMemory =
            args->path + ": " + quillo::kTextsInEnglish.get(quillo::Text::OutOfMemory) + '\n';
        try {
            return dump(*args);
        } catch (const std::bad_alloc&) {
            std::cout.flush();
            std::cerr << outOfMemory;
            return 1;
        }
    } catch (const std::bad_alloc&) {
        std::cerr << "quillo-dump: out of memory\n";
        return 1;
    }
}
