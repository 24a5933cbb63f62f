// quillo-dump: prints a Norton Guide as JSON, as plain text or as one HTML page.
#include "base/open_error_text.h"
#include "base/texts.h"
#include "guide/code_page_guess.h"
#include "guide/mapping_guard.h"
#include "guide/ng_file.h"
#include "guide/oem.h"
#include "quillo-dump/command_line.h"
#include "quillo-dump/guide_dump.h"

#include <charconv>
#include <cstdio>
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
    "       quillo-dump --guess-code-page GUIDE...\n"
    "Prints the guide's header, menus and every entry its menus lead to on standard output:\n"
    "  json  one JSON object (the default)\n"
    "  text  every entry as plain text, each after a line naming its offset and kind\n"
    "  html  one self-contained HTML page, the menus as its contents and the links kept\n"
    "--code-page reads the guide's texts in DOS code page N: 437, 850, 852, 857, 860, 863, 865\n"
    "or 866; auto (the default) reads them in the one they are guessed to be in. --format=FORMAT\n"
    "and --code-page=N work too.\n"
    "--guess-code-page prints, for each guide, the code page its texts are guessed to be in and\n"
    "how sure the guess is (0 to 1), then the guide's name: \"865 0.98 GUIDE\", one a line.\n"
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
    const quillo::CodePageTable* table = nullptr; // null: the guessed one
    std::string path;
};

// The table of code page `name`, null for "auto", nothing for a name of no code page.
std::optional<const quillo::CodePageTable*> codePageNamed(std::string_view name) {
    if (name == "auto") return nullptr;
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    if (const quillo::CodePageTable* table = quillo::codePageTable(number)) return table;
    return std::nullopt;
}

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
            const auto table = codePageNamed(*codePage);
            if (!table) return std::nullopt;
            a.table = *table;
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
    quillo::CodePageUsed used{quillo::kDefaultCodePage, !args.table};
    for (const int n : quillo::supportedCodePages())
        if (quillo::codePageTable(n) == args.table) used.number = n;
    if (used.guessed) used.number = quillo::guessCodePage(path).codePage;
    // Before the guide is mapped: its menus are read from the mapping at once.
    quillo::onMappedFileCutShort(
        path + ": " + quillo::kTextsInEnglish.get(quillo::Text::CutShortWhileRead) + '\n', 1);
    quillo::NgFile ng = quillo::NgFile::mapWhole(path, quillo::codePageTable(used.number));
    if (const auto& error = ng.error()) {
        std::cerr << path << ": " << quillo::openErrorText(quillo::kTextsInEnglish, *error) << '\n';
        return 1;
    }
    switch (args.format) {
    case Format::Json:
        quillo::dumpGuide(ng, std::cout, used);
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

// Prints the guess of each guide's code page, one a line; 1 when a guide could not be read.
int printGuesses(const std::vector<std::string>& paths) {
    int status = 0;
    for (const std::string& path : paths) {
        const quillo::NgFile probed = quillo::NgFile::probe(path);
        if (const auto& error = probed.error()) {
            std::cout.flush();
            std::cerr << path << ": " << quillo::openErrorText(quillo::kTextsInEnglish, *error)
                      << '\n';
            status = 1;
            continue;
        }
        const quillo::CodePageGuess guess = quillo::guessCodePage(path);
        char confidence[16];
        std::snprintf(confidence, sizeof confidence, "%.2f", guess.confidence);
        std::cout << guess.codePage << ' ' << confidence << ' ' << path << '\n';
    }
    std::cout.flush();
    return std::cout ? status : 1;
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
    if (argc > 1 && std::strcmp(argv[1], "--guess-code-page") == 0) {
        std::vector<std::string> paths(argv + 2, argv + argc);
        if (!paths.empty() && paths.front() == "--") paths.erase(paths.begin());
        if (paths.empty()) {
            std::cerr << kUsage;
            return 2;
        }
        return printGuesses(paths);
    }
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
