// The command line of quillo-grep.
#pragma once

#include "guide/oem.h"
#include "match/matcher.h"

#include <optional>
#include <string>
#include <vector>

namespace quillo {

/// When matches are coloured.
enum class ColourChoice { Auto, Always, Never };

/// What is printed for the hits.
enum class GrepOutput { Lines, Json, FilesWithHits, Counts };

/// The options, the pattern and the paths of one run.
struct GrepArguments {
    MatchOptions match{PatternSyntax::Fixed, true, false};
    bool listsOnly = false;
    /// The code page every guide is read in; null: each in the one guessed for it.
    const CodePageTable* codePage = nullptr;
    ColourChoice colour = ColourChoice::Auto;
    GrepOutput output = GrepOutput::Lines;
    std::string pattern;
    std::vector<std::string> paths;
};

/// What the command line asks for: a search, the usage text or the version.
enum class GrepRequest { Search, Help, Version };

/// The parsed command line, or nothing when it is not understood.
struct ParsedCommandLine {
    GrepRequest request = GrepRequest::Search;
    GrepArguments arguments;
};

/// Reads the arguments after the program's name; nothing when they are not understood.
std::optional<ParsedCommandLine> parseGrepArguments(const std::vector<std::string>& args);

/// The usage text that -h prints.
extern const char* const kGrepUsage;

} // namespace quillo
