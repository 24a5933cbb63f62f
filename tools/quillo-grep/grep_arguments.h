// The command line of quillo-grep, read as GNU grep reads its own.
#pragma once

#include "guide/oem.h"
#include "match/matcher.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillo {

/// When matches are coloured.
enum class ColourChoice { Auto, Always, Never };

/// What is printed for the hits.
enum class GrepOutput {
    Lines,            ///< every selected line (or its matches with -o)
    FilesWithHits,    ///< -l: the names of the guides with a selected line
    FilesWithoutHits, ///< -L: the names of the guides without one
    Counts,           ///< -c: each guide's name and its number of selected lines
    Quiet,            ///< -q: nothing; the exit status alone
};

/// The options, the patterns and the paths of one run.
struct GrepArguments {
    MatchOptions match{PatternSyntax::Fixed, true, false};
    /// The patterns from -e and -f, or the first operand; a line matching any of them matches.
    std::vector<std::string> patterns;
    bool listsOnly = false;
    /// The code page every guide is read in; null: each in the one guessed for it.
    const CodePageTable* codePage = nullptr;
    ColourChoice colour = ColourChoice::Auto;
    GrepOutput output = GrepOutput::Lines;
    bool json = false;
    bool invert = false;        ///< -v: the lines that do not match are selected
    bool onlyMatching = false;  ///< -o: only the matches are printed
    bool lineNumbers = false;   ///< -n: the line's number in its entry beside the offset
    bool withFileName = true;   ///< -H (the default), -h
    bool nullAfterName = false; ///< -Z: a NUL after each file name instead of its separator
    bool noMessages = false;    ///< -s: no word about paths that cannot be read
    std::optional<std::uint64_t> maxCount; ///< -m: selected lines per guide at most
    int after = 0;                         ///< -A: lines of context after a selected one
    int before = 0;                        ///< -B: lines of context before
    std::vector<std::string> include;      ///< --include: only files whose names match these
    std::vector<std::string> exclude;      ///< --exclude: no file whose name matches these
    std::vector<std::string> paths;        ///< empty: the library's folders
};

/// What the command line asks for: a search, the usage text or the version.
enum class GrepRequest { Search, Help, Version };

/// The parsed command line.
struct ParsedCommandLine {
    GrepRequest request = GrepRequest::Search;
    GrepArguments arguments;
};

/// A command line that is not understood: what to say about it (without the program's name in
/// front, and without the usage lines after it), or nothing when getopt_long has said it.
struct CommandLineError {
    std::string message;
};

/// Reads the arguments after the program's name, as grep does (getopt_long: bundled short
/// options, abbreviated long ones, options after operands). getopt_long writes its own messages
/// about unknown options on standard error, as grep's do.
std::variant<ParsedCommandLine, CommandLineError>
parseGrepArguments(const std::vector<std::string>& args);

/// The usage text that --help prints.
extern const char* const kGrepUsage;

/// The two lines that follow a command-line error, as grep's do.
extern const char* const kGrepTryHelp;

} // namespace quillo
