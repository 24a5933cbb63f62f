/*
 * Turns the arguments of quillo-grep into a filled ParsedCommandLine, or into a CommandLineError
 * at the first one that cannot be used. getopt_long splits the arguments by the two option tables,
 * a switch stores each option, and small helpers turn option values into colours, code pages,
 * counts and pattern lists, giving nothing for a bad value. What depends on several options
 * together (the output mode, and whether the first operand is the pattern) is settled after the
 * loop, when all options are known. The scan lives in getopt's global variables, so two parses
 * must not run at the same time.
 */
#include "quillo-grep/grep_arguments.h"

#include <getopt.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string_view>

namespace quillo {

// This text is kept by hand beside kShortOptions, kLongOptions and the switch in
// parseGrepArguments(), and nothing ties them together: an option added there has to be described
// here too. The adjacent literals join into one string, so each line needs its own \n.
const char* const kGrepUsage =
    "usage: quillo-grep [OPTIONS] PATTERN [PATH...]\n"
    "       quillo-grep [OPTIONS] -e PATTERN... [PATH...]\n"
    "Prints every line of the Norton Guides at PATH (a guide, or a folder read with its\n"
    "subfolders) that PATTERN matches, one a line: FILE:OFFSET:guide \u00bb menu \u00bb item: "
    "line.\n"
    "Without PATH, the folders of the viewer's guide library (its settings) are searched.\n"
    "The lines of lists and of texts of every entry the guide's menus lead to are searched.\n"
    "Patterns:\n"
    "  -e, --regexp=PATTERN    a pattern to look for; may be given more than once\n"
    "  -f, --file=FILE         the patterns in FILE, one a line (- for standard input)\n"
    "  -F, --fixed-strings     the patterns are fixed strings (the default)\n"
    "  -E, --extended-regexp   the patterns are PCRE2 regular expressions\n"
    "  -P, --perl-regexp       the same as -E\n"
    "  -i, --ignore-case       upper and lower case are alike (-y too)\n"
    "      --no-ignore-case    upper and lower case differ (the default)\n"
    "  -w, --word-regexp       matches must be whole words (letters, digits, underscore)\n"
    "  -x, --line-regexp       matches must be whole lines\n"
    "  -v, --invert-match      selects the lines that do not match\n"
    "Output:\n"
    "  -o, --only-matching     prints only the matches, each on a line of its own\n"
    "  -n, --line-number       prints the line's number in its entry after the offset\n"
    "  -H, --with-filename     prints the guide's name before each line (the default)\n"
    "  -h, --no-filename       leaves the guide's name out\n"
    "  -Z, --null              a NUL byte after each guide's name instead of ':' or a newline\n"
    "  -l, --files-with-matches  prints only the names of guides with a selected line\n"
    "  -L, --files-without-match prints only the names of guides without one\n"
    "  -c, --count             prints each guide's name and its number of selected lines\n"
    "  -q, --quiet, --silent   prints nothing; the exit status says whether a line matched\n"
    "  -s, --no-messages       says nothing about paths that cannot be read\n"
    "  -m, --max-count=NUM     stops a guide after NUM selected lines\n"
    "  -A, --after-context=NUM   prints NUM lines of the entry after each selected line\n"
    "  -B, --before-context=NUM  prints NUM lines of the entry before each selected line\n"
    "  -C, --context=NUM       prints NUM lines of the entry before and after\n"
    "      --color[=WHEN], --colour[=WHEN]\n"
    "                          marks the matches: auto (on a terminal, the default), always,\n"
    "                          never; none when TERM is dumb or NO_COLOR is set, unless\n"
    "                          always; GREP_COLORS' mt, fn, ln and se are read\n"
    "      --json              one JSON object a selected line, keys file, offset, kind, line,\n"
    "                          where, text, match, matches, byte_matches; with -c or -l, one\n"
    "                          object a guide\n"
    "Guides:\n"
    "      --include=GLOB      searches only the files in folders whose names match GLOB\n"
    "      --exclude=GLOB      passes over the files whose names match GLOB\n"
    "  -r, --recursive, -R     accepted: folders are always searched with their subfolders\n"
    "      --lists-only        searches the lines of lists only, not texts\n"
    "      --code-page N       reads the guides in DOS code page N: 437, 850, 852, 857, 860,\n"
    "                          863, 865 or 866; auto (the default) reads each guide in the\n"
    "                          one its texts are guessed to be in\n"
    "      --                  ends the options: PATTERN comes next, even when it starts with -\n"
    "      --help              prints this text\n"
    "  -V, --version           prints the version\n"
    "Exit status: 0 when a line was selected, 1 when none was, 2 on an error (a path that is\n"
    "not a guide or cannot be read is reported on standard error and the other paths are still\n"
    "searched; a pattern that meets a matching limit on a line is reported too).\n";

const char* const kGrepTryHelp = "Usage: quillo-grep [OPTIONS] PATTERN [PATH...]\n"
                                 "Try 'quillo-grep --help' for more information.\n";

namespace {

// Long options that have no short letter.
enum LongOnly : int {
    // Starts above every value a char can have, so that what getopt_long returns for these options
    // cannot be taken for a short letter or for its '?'. The others count on from here, up to 263
    // for kNoIgnoreCase.
    kHelp = 256,
    kColour,
    kJson,
    kListsOnly,
    kCodePage,
    kInclude,
    kExclude,
    kNoIgnoreCase,
};

// A colon marks a letter that takes a value, attached or as the next argument: "-m5" and "-m 5"
// are the same. With no '+' or '-' in front, options are also found after operands; with no ':' in
// front, getopt_long prints its own error messages.
constexpr const char* kShortOptions = "e:f:FEPiywxvonHhZlLcqsm:A:B:C:rRV";

// With a null flag, getopt_long returns the last field, so a long option runs the same case as its
// short letter, and two spellings can share one value. An unambiguous beginning of a name is
// accepted as well, so a new name can make an abbreviation that worked until now ambiguous. The
// entry of zeros ends the table and must stay last.
const option kLongOptions[] = {
    {"regexp", required_argument, nullptr, 'e'},
    {"file", required_argument, nullptr, 'f'},
    {"fixed-strings", no_argument, nullptr, 'F'},
    {"extended-regexp", no_argument, nullptr, 'E'},
    {"perl-regexp", no_argument, nullptr, 'P'},
    {"ignore-case", no_argument, nullptr, 'i'},
    {"no-ignore-case", no_argument, nullptr, kNoIgnoreCase},
    {"word-regexp", no_argument, nullptr, 'w'},
    {"line-regexp", no_argument, nullptr, 'x'},
    {"invert-match", no_argument, nullptr, 'v'},
    {"only-matching", no_argument, nullptr, 'o'},
    {"line-number", no_argument, nullptr, 'n'},
    {"with-filename", no_argument, nullptr, 'H'},
    {"no-filename", no_argument, nullptr, 'h'},
    {"null", no_argument, nullptr, 'Z'},
    {"files-with-matches", no_argument, nullptr, 'l'},
    {"files-without-match", no_argument, nullptr, 'L'},
    {"count", no_argument, nullptr, 'c'},
    {"quiet", no_argument, nullptr, 'q'},
    {"silent", no_argument, nullptr, 'q'},
    {"no-messages", no_argument, nullptr, 's'},
    {"max-count", required_argument, nullptr, 'm'},
    {"after-context", required_argument, nullptr, 'A'},
    {"before-context", required_argument, nullptr, 'B'},
    {"context", required_argument, nullptr, 'C'},
    {"recursive", no_argument, nullptr, 'r'},
    {"dereference-recursive", no_argument, nullptr, 'R'},
    {"color", optional_argument, nullptr, kColour},
    {"colour", optional_argument, nullptr, kColour},
    {"json", no_argument, nullptr, kJson},
    {"lists-only", no_argument, nullptr, kListsOnly},
    {"code-page", required_argument, nullptr, kCodePage},
    {"include", required_argument, nullptr, kInclude},
    {"exclude", required_argument, nullptr, kExclude},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The names match whole and in lower case only: "Always" and the empty string give nothing, which
// the caller reports as an invalid argument.
std::optional<ColourChoice> colourNamed(std::string_view name) {
    if (name == "auto" || name == "tty" || name == "if-tty") return ColourChoice::Auto;
    if (name == "always" || name == "yes" || name == "force") return ColourChoice::Always;
    if (name == "never" || name == "no" || name == "none") return ColourChoice::Never;
    return std::nullopt;
}

// The code page named, null for auto (each guide in the one guessed for it); nothing when the
// name is none.
std::optional<const CodePageTable*> codePageNamed(std::string_view number) {
    // This is an optional that holds a null pointer, not an empty optional: null means auto, empty
    // means a bad name. Callers must test the optional before they look at the pointer.
    if (number == "auto") return nullptr;
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text has to be the number: "437x" stops at the x and is refused, as are "" and "
    // 437".
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    // A null table must not be returned as it is, since the caller would read it as auto. A number
    // without a table, such as 1, therefore ends in nullopt below.
    if (const CodePageTable* table = codePageTable(value)) return table;
    return std::nullopt;
}

// Reads a whole decimal count. One too large for 64 bits, such as 99999999999999999999, becomes
// UINT64_MAX rather than an error, as a limit that high is never reached in practice. A sign, a
// blank, trailing letters or an empty text give nothing.
std::optional<std::uint64_t> countNamed(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Has to come before the general test of the error, which would refuse the large count.
    if (error == std::errc::result_out_of_range) return UINT64_MAX;
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The patterns of a file named by -f, one a line; nothing when it cannot be read.
std::optional<std::vector<std::string>> patternsIn(const std::string& path, std::string& error) {
    // Declared outside the branch because `in` may point to it until the last line is read.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) {
            // errno is read right after the failed open, before another call can change it.
            error = path + ": " + std::strerror(errno);
            return std::nullopt;
        }
        in = &file;
    }
    std::vector<std::string> patterns;
    // Only the newline is taken off, so a CR before it stays in the pattern. An empty line gives
    // an empty pattern: "a\n\nb\n" gives "a", "" and "b". The newline at the end adds no further
    // one, and an empty file gives no patterns at all.
    for (std::string line; std::getline(*in, line);)
        patterns.push_back(std::move(line));
    return patterns;
}

// Words the error for a long option's value: "invalid argument 'x' for '--color'", with the
// accepted values on a second line unless `valid` is empty.
CommandLineError invalidArgument(std::string_view value, std::string_view option,
                                 std::string_view valid) {
    std::string message =
        "invalid argument '" + std::string(value) + "' for '--" + std::string(option) + "'";
    if (!valid.empty()) message += "\nValid arguments are: " + std::string(valid);
    return {message};
}

} // namespace

// Errors come back in the order of the command line, as the first one ends the parse. On success
// the operands are split into pattern and paths only at the end.
std::variant<ParsedCommandLine, CommandLineError>
parseGrepArguments(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    GrepArguments& a = parsed.arguments;
    // getopt_long permutes argv and names the program in its messages by argv[0].
    std::string program = "quillo-grep";
    // getopt_long wants pointers to writable characters, while `args` is const. The copies own the
    // text that argv and later optarg point into, so this vector must neither grow nor go away
    // before the last operand is read.
    std::vector<std::string> copies(args);
    std::vector<char*> argv{program.data()};
    for (auto& arg : copies)
        argv.push_back(arg.data());
    // Ends argv with a null pointer, as main() gets it; argc leaves it out. For the arguments "-i
    // foo", argv holds four pointers and argc is 3.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size() - 1);
    bool patternsGiven = false;
    // These only note what was asked, so that the choice of output after the loop does not depend
    // on the order of -q, -c and -l or -L.
    bool countsAsked = false, namesAsked = false, quiet = false;
    optind = 0; // a fresh scan: glibc then reads the environment (POSIXLY_CORRECT) again
    // Lets getopt_long report bad options itself; the default case below counts on that when it
    // returns an error without a message.
    opterr = 1;
    for (;;) {
        // getopt_long sets this for long options only, so it may be used just in the cases that no
        // short letter reaches, such as kColour.
        int index = 0;
        const int c = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, &index);
        if (c == -1) break;
        // optarg is null for an option without a value, and a string_view must not be made from a
        // null pointer. A missing value and an empty one look alike from here on; a case that must
        // tell them apart has to test optarg.
        const std::string_view value = optarg ? optarg : "";
        switch (c) {
        case 'e':
            a.patterns.emplace_back(value);
            patternsGiven = true;
            break;
        case 'f': {
            std::string error;
            auto patterns = patternsIn(std::string(value), error);
            // An unreadable pattern file ends the parse, unlike a guide that cannot be read, which
            // the usage text says is passed over.
            if (!patterns) return CommandLineError{error};
            a.patterns.insert(a.patterns.end(), patterns->begin(), patterns->end());
            // Set even when the file held no pattern: the first operand is then still a path, and
            // the list of patterns may stay empty.
            patternsGiven = true;
            break;
        }
        case 'F':
            a.match.syntax = PatternSyntax::Fixed;
            break;
        case 'E':
        case 'P':
            a.match.syntax = PatternSyntax::Regex;
            break;
        case 'i':
        case 'y':
            // Sets the same field as --no-ignore-case, so the last of them on the command line
            // wins.
            a.match.matchCase = false;
            break;
        case kNoIgnoreCase:
            a.match.matchCase = true;
            break;
        case 'w':
            a.match.wholeWords = true;
            break;
        case 'x':
            a.match.wholeLines = true;
            break;
        case 'v':
            a.invert = true;
            break;
        case 'o':
            a.onlyMatching = true;
            break;
        case 'n':
            a.lineNumbers = true;
            break;
        case 'H':
            a.withFileName = true;
            break;
        case 'h':
            a.withFileName = false;
            break;
        case 'Z':
            a.nullAfterName = true;
            break;
        case 'l':
            namesAsked = true;
            // -l and -L write the same field, so the later one decides between them.
            a.output = GrepOutput::FilesWithHits;
            break;
        case 'L':
            namesAsked = true;
            a.output = GrepOutput::FilesWithoutHits;
            break;
        case 'c':
            // The output is not set here, because -c must give way to -l and -L wherever it
            // stands: "-l -c" and "-c -l" both print names.
            countsAsked = true;
            break;
        case 'q':
            quiet = true;
            break;
        case 's':
            a.noMessages = true;
            break;
        case 'm': {
            const auto count = countNamed(value);
            if (!count) return CommandLineError{"invalid max count"};
            a.maxCount = count;
            break;
        }
        case 'A':
        case 'B':
        case 'C': {
            const auto count = countNamed(value);
            if (!count)
                return CommandLineError{std::string(value) + ": invalid context length argument"};
            // Cut to 1073741824 so that the count fits an int: "-A 5000000000" would not
            // otherwise.
            const int lines = static_cast<int>(std::min<std::uint64_t>(*count, 1U << 30));
            // Tested by exclusion so that -C passes both tests and sets both sides. Later options
            // overwrite earlier ones: "-C 3 -A 1" gives 3 lines before and 1 after, "-A 1 -C 3"
            // gives 3 and 3.
            if (c != 'B') a.after = lines;
            if (c != 'A') a.before = lines;
            break;
        }
        case 'r':
        case 'R':
            break;
        case kColour: {
            // Tests optarg, not value, so that a plain --color means auto while "--color=" with
            // nothing after it is refused. An optional value counts only when joined by '=': in
            // "--color never", the word never is an operand.
            if (!optarg) {
                a.colour = ColourChoice::Auto;
                break;
            }
            const auto colour = colourNamed(value);
            if (!colour)
                return invalidArgument(value, kLongOptions[index].name,
                                       "'always', 'never', 'auto'");
            a.colour = *colour;
            break;
        }
        case kJson:
            a.json = true;
            break;
        case kListsOnly:
            a.listsOnly = true;
            break;
        case kCodePage: {
            const auto named = codePageNamed(value);
            // Tests the optional, not the pointer in it: auto holds a null pointer and has to
            // pass.
            if (!named)
                return invalidArgument(
                    value, "code-page",
                    "'auto', '437', '850', '852', '857', '860', '863', '865', '866'");
            a.codePage = *named;
            break;
        }
        case kInclude:
            a.include.emplace_back(value);
            break;
        case kExclude:
            a.exclude.emplace_back(value);
            break;
        case kHelp:
            // Returns at once, so whatever follows is not looked at and no pattern is needed:
            // "--help --bogus" gives the help, while "--bogus --help" has already failed.
            parsed.request = GrepRequest::Help;
            return parsed;
        case 'V':
            parsed.request = GrepRequest::Version;
            return parsed;
        default: // getopt_long has named the option
            // The message is left empty because one has been printed already: for an unknown or
            // ambiguous option, for a missing value, or for a value given to an option that takes
            // none.
            return CommandLineError{};
        }
    }
    // grep's order of precedence: -q over -l and -L, those over -c.
    if (quiet)
        a.output = GrepOutput::Quiet;
    else if (!namesAsked && countsAsked)
        a.output = GrepOutput::Counts;
    // By now getopt_long has moved the operands behind the options, so they run from optind to
    // argc: "foo -i a.ng" has become "-i foo a.ng" and optind is 2. With POSIXLY_CORRECT set, the
    // scan stops at the first operand instead, and options after it count as operands.
    int next = optind;
    if (!patternsGiven) {
        // Neither -e, -f nor an operand gave a pattern; the error carries no message of its own.
        if (next >= argc) return CommandLineError{};
        // Steps past the pattern, so that the loop below takes only what follows it as paths.
        a.patterns.emplace_back(argv[static_cast<std::size_t>(next++)]);
    }
    for (; next < argc; ++next)
        a.paths.emplace_back(argv[static_cast<std::size_t>(next)]);
    // The paths may be empty here, which by the usage text stands for the folders of the guide
    // library.
    return parsed;
}

} // namespace quillo
