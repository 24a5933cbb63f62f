#include "quillo-grep/grep_arguments.h"

#include <charconv>
#include <string_view>

namespace quillo {

const char* const kGrepUsage =
    "usage: quillo-grep [OPTIONS] PATTERN PATH...\n"
    "Prints every line of the Norton Guides at PATH (a guide, or a folder read with its\n"
    "subfolders) that PATTERN matches, one a line: FILE:OFFSET:guide \u00bb menu \u00bb item: "
    "line.\n"
    "The lines of lists and of texts of every entry the guide's menus lead to are searched.\n"
    "  -i, --ignore-case       upper and lower case are alike\n"
    "  -w, --word-regexp       matches must be whole words (letters, digits, underscore)\n"
    "  -E, --extended-regexp   PATTERN is a PCRE2 regular expression, not a fixed string\n"
    "  -l, --files-with-matches  prints only the names of guides with a hit\n"
    "  -c, --count             prints each guide's name and its number of matching lines\n"
    "      --lists-only        searches the lines of lists only, not texts\n"
    "      --code-page N       reads the guides in DOS code page N: 437, 850, 852, 857, 860,\n"
    "                          863, 865 or 866; auto (the default) reads each guide in the\n"
    "                          one its texts are guessed to be in\n"
    "      --color=WHEN        marks the matches: auto (on a terminal, the default), always,\n"
    "                          never\n"
    "      --json              one JSON object a matching line, keys file, offset, kind, line,\n"
    "                          where, text, match\n"
    "      --                  ends the options: PATTERN comes next, even when it starts with -\n"
    "  -h, --help              prints this text\n"
    "      --version           prints the version\n"
    "Exit status: 0 when a line matched, 1 when none did, 2 on an error (a path that is not a\n"
    "guide is reported on standard error and the other paths are still searched).\n";

namespace {

std::optional<ColourChoice> colourNamed(std::string_view name) {
    if (name == "auto") return ColourChoice::Auto;
    if (name == "always") return ColourChoice::Always;
    if (name == "never") return ColourChoice::Never;
    return std::nullopt;
}

// The table of code page `number`, null for "auto", nothing for a name of no code page.
std::optional<const CodePageTable*> codePageNamed(std::string_view number) {
    if (number == "auto") return nullptr;
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    if (const CodePageTable* table = codePageTable(value)) return table;
    return std::nullopt;
}

// Applies one short option letter; false when there is none of that name.
bool applyShort(char letter, GrepArguments& a) {
    switch (letter) {
    case 'i':
        a.match.matchCase = false;
        return true;
    case 'w':
        a.match.wholeWords = true;
        return true;
    case 'E':
        a.match.syntax = PatternSyntax::Regex;
        return true;
    case 'l':
        a.output = GrepOutput::FilesWithHits;
        return true;
    case 'c':
        if (a.output != GrepOutput::FilesWithHits) a.output = GrepOutput::Counts;
        return true;
    default:
        return false;
    }
}

// Applies one long option without a value; false when there is none of that name.
bool applyLong(std::string_view name, GrepArguments& a) {
    if (name == "--ignore-case") return applyShort('i', a);
    if (name == "--word-regexp") return applyShort('w', a);
    if (name == "--extended-regexp") return applyShort('E', a);
    if (name == "--files-with-matches") return applyShort('l', a);
    if (name == "--count") return applyShort('c', a);
    if (name == "--lists-only") {
        a.listsOnly = true;
        return true;
    }
    if (name == "--json") {
        if (a.output == GrepOutput::Lines) a.output = GrepOutput::Json;
        return true;
    }
    if (name == "--color" || name == "--colour") {
        a.colour = ColourChoice::Auto;
        return true;
    }
    return false;
}

} // namespace

std::optional<ParsedCommandLine> parseGrepArguments(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    GrepArguments& a = parsed.arguments;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            operands.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            parsed.request = GrepRequest::Help;
            return parsed;
        }
        if (arg == "--version") {
            parsed.request = GrepRequest::Version;
            return parsed;
        }
        if (arg == "--code-page" || arg.starts_with("--code-page=")) {
            std::string_view number;
            if (arg == "--code-page") {
                if (++i == args.size()) return std::nullopt;
                number = args[i];
            } else {
                number = arg.substr(std::string_view("--code-page=").size());
            }
            const auto named = codePageNamed(number);
            if (!named) return std::nullopt;
            a.codePage = *named;
            continue;
        }
        const std::string_view colourPrefix =
            arg.starts_with("--colour=") ? "--colour=" : "--color=";
        if (arg.starts_with(colourPrefix)) {
            const auto colour = colourNamed(arg.substr(colourPrefix.size()));
            if (!colour) return std::nullopt;
            a.colour = *colour;
            continue;
        }
        if (arg.starts_with("--")) {
            if (!applyLong(arg, a)) return std::nullopt;
            continue;
        }
        // Short options may come together: -iw is -i -w.
        for (const char letter : arg.substr(1))
            if (!applyShort(letter, a)) return std::nullopt;
    }
    if (operands.size() < 2) return std::nullopt;
    a.pattern = operands.front();
    a.paths.assign(operands.begin() + 1, operands.end());
    return parsed;
}

} // namespace quillo
