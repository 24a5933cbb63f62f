// quillo-dump: prints a Norton Guide as JSON, as plain text or as one HTML page.
#include "base/open_error_text.h"
#include "base/texts.h"
#include "base/version.h"
#include "guide/code_page_guess.h"
#include "guide/mapping_guard.h"
#include "guide/native_path.h"
#include "guide/ng_file.h"
#include "guide/oem.h"
#include "quillo-dump/checked_output.h"
#include "quillo-dump/command_line.h"
#include "quillo-dump/guide_dump.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Help text that main() prints on standard output for Request::Help. What it promises is kept
// elsewhere: the option names in kLongOptions, the formats in formatNamed(), and the code pages
// again in the error parse() gives for --code-page. A change to one of these needs the same change
// here.
constexpr const char* kUsage =
    "usage: quillo-dump [OPTIONS] [--] GUIDE...\n"
    "       quillo-dump --guess-code-page GUIDE...\n"
    "Prints each guide's header, menus and every entry its menus lead to on standard output\n"
    "(or in FILE), one document a guide, in the order given.\n"
    "  --format json|jsonl|text|html\n"
    "                         what to print:\n"
    "                         json   one JSON object a guide (the default)\n"
    "                         jsonl  JSON Lines: each guide's JSON object on one line\n"
    "                         text   every entry as plain text, each after a line naming its\n"
    "                                offset and kind\n"
    "                         html   one self-contained HTML page, the menus as its contents\n"
    "                                and the links kept (one guide only)\n"
    "  --code-page N          reads the guides' texts in DOS code page N: 437, 850, 852, 857,\n"
    "                         860, 863, 865 or 866; auto (the default) reads each in the one\n"
    "                         its texts are guessed to be in\n"
    "  --guess-code-page      prints, for each guide, the code page its texts are guessed to be\n"
    "                         in and how sure the guess is (0 to 1), then the guide's name:\n"
    "                         \"865 0.98 GUIDE\", one a line\n"
    "  -o, --output FILE      writes to FILE instead of standard output\n"
    "  --                     ends the options: the arguments after it are guides, even those\n"
    "                         that start with -\n"
    "  -h, --help             prints this text\n"
    "  -V, --version          prints the version\n"
    "Exit status: 0 when every guide was printed, 1 when a guide could not be read (the others\n"
    "are still printed), 2 for a command line that is not understood or output that could not\n"
    "be written.\n";

constexpr const char* kTryHelp = "Usage: quillo-dump [OPTIONS] GUIDE...\n"
                                 "Try 'quillo-dump --help' for more information.\n";

enum class Format { Json, JsonLines, Text, Html };

// Matches the whole name, case included: "jsonl" gives JsonLines, while "JSON" or "js" gives
// nothing, which parse() turns into an error.
std::optional<Format> formatNamed(std::string_view name) {
    if (name == "json") return Format::Json;
    if (name == "jsonl") return Format::JsonLines;
    if (name == "text") return Format::Text;
    if (name == "html") return Format::Html;
    return std::nullopt;
}

struct Arguments {
    Format format = Format::Json;
    const quillo::CodePageTable* table = nullptr; // null: the guessed one
    // Unset means standard output. An empty name, as `--output=` gives, still counts as set and is
    // opened as a file.
    std::optional<std::string> output;
    std::vector<std::string> paths;
};

enum class Request { Dump, Guess, Help, Version };

// The command line read, or what is wrong with it.
struct Parsed {
    Request request = Request::Dump;
    Arguments arguments;
    std::optional<std::string> error;
};

// Codes for the options without a short letter. They start at 256, above any character code, so
// that in the switch of parse() none can be mistaken for a letter such as 'o' (111 in ASCII).
enum LongOnly : int { kFormat = 256, kCodePage, kGuessCodePage };

// The null flag in each row makes getopt_long return the row's last member. Rows with a short twin
// give its letter, so `--output` and `-o` reach the same case. The row of zeros ends the table for
// getopt_long and must stay last.
const option kLongOptions[] = {
    {"format", required_argument, nullptr, kFormat},
    {"code-page", required_argument, nullptr, kCodePage},
    {"guess-code-page", no_argument, nullptr, kGuessCodePage},
    {"output", required_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// What GNU getopt_long says of an option it does not take, said here the same on every system
// (MinGW's getopt_long words its messages otherwise).
std::string optionError(int c, char** argv) {
    // By now getopt_long has stepped past a long option it refused, so the argument before optind
    // is that option as the user typed it.
    const std::string given = optind > 0 ? argv[optind - 1] : "";
    if (c == ':') {
        // The row is found by its code, so the abbreviation `--form` is reported as '--format'.
        // `-o` and `--output` share the code 'o'; only the leading "--" of what was typed tells
        // which of them lacks its argument.
        for (const option& o : kLongOptions)
            if (o.name && o.val == optopt && given.starts_with("--"))
                return "option '--" + std::string(o.name) + "' requires an argument";
        return std::string("option requires an argument -- '") + static_cast<char>(optopt) + "'";
    }
    // An unknown letter is left in optopt, and an unknown long name leaves 0 there, in which case
    // the whole argument is quoted instead.
    if (optopt != 0) return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
    return "unrecognized option '" + given + "'";
}

// Takes the options in order, then the guides. The first bad option or value ends the reading, and
// so does -h or -V, which is why those two need no GUIDE and leave whatever follows them unread.
// An option given twice keeps its last value.
Parsed parse(int argc, char** argv) {
    Parsed parsed;
    Arguments& a = parsed.arguments;
    // Zero makes GNU getopt_long set up its scanning state afresh, not just go back to the first
    // argument.
    optind = 0;
    // Silences getopt_long's own messages, since optionError() words them. The leading ':' in the
    // option string below makes a missing argument come back as ':' instead of '?', which
    // optionError() relies on.
    opterr = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, ":ho:V", kLongOptions, nullptr);
        if (c == -1) break;
        const std::string_view value = optarg ? optarg : "";
        switch (c) {
        case kFormat: {
            const auto format = formatNamed(value);
            if (!format) {
                parsed.error = "invalid argument '" + std::string(value) +
                               "' for '--format'\nValid arguments are: 'json', 'jsonl', "
                               "'text', 'html'";
                return parsed;
            }
            a.format = *format;
            break;
        }
        case kCodePage: {
            // auto: each guide in the code page guessed for it.
            int number = 0;
            // from_chars stops at the first character that is no digit and reports success for
            // what came before. For "437x" it gives 437 with `end` at the 'x', so only the
            // comparison with the value's end refuses it.
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            const bool isNumber = error == std::errc() && end == value.data() + value.size();
            a.table = isNumber ? quillo::codePageTable(number) : nullptr;
            // "auto" is no number, so it leaves the table null, which dumpOne() takes as the order
            // to guess. It thereby also undoes an earlier `--code-page 850`.
            if (value != "auto" && !a.table) {
                parsed.error = "invalid argument '" + std::string(value) +
                               "' for '--code-page'\nValid arguments are: 'auto', '437', '850', "
                               "'852', '857', '860', '863', '865', '866'";
                return parsed;
            }
            break;
        }
        // Unlike help and version this reads on, because the guides are still to come.
        case kGuessCodePage:
            parsed.request = Request::Guess;
            break;
        case 'o':
            a.output = std::string(value);
            break;
        case 'h':
            parsed.request = Request::Help;
            return parsed;
        case 'V':
            parsed.request = Request::Version;
            return parsed;
        default:
            parsed.error = optionError(c, argv);
            return parsed;
        }
    }
    // GNU getopt_long normally moves the arguments that are no options to the end of argv, so
    // guides written between options are found here too, in the order given.
    for (int i = optind; i < argc; ++i)
        a.paths.emplace_back(argv[i]);
    if (a.paths.empty())
        parsed.error = "no GUIDE given";
    else if (a.format == Format::Html && a.paths.size() > 1 && parsed.request == Request::Dump)
        parsed.error = "--format html prints one guide, not " + std::to_string(a.paths.size());
    return parsed;
}

// Dumps the guide at `path` to `out`; false when it could not be read (said on standard error).
bool dumpOne(const Arguments& args, const std::string& path, std::ostream& out) {
    // With no table chosen the number here is only a start, replaced by the guess below.
    quillo::CodePageUsed used{quillo::kDefaultCodePage, !args.table};
    // Arguments keeps the table and not its number, so the number is found again by comparing
    // addresses. This needs codePageTable() to give the same pointer each time it is asked for one
    // page.
    for (const int n : quillo::supportedCodePages())
        if (quillo::codePageTable(n) == args.table) used.number = n;
    if (used.guessed) used.number = quillo::guessCodePage(path).codePage;
    // Before the guide is mapped: its menus are read from the mapping at once.
    quillo::onMappedFileCutShort("quillo-dump: " + path + ": " +
                                     quillo::kTextsInEnglish.get(quillo::Text::CutShortWhileRead) +
                                     '\n',
                                 1);
    quillo::NgFile ng = quillo::NgFile::mapWhole(path, quillo::codePageTable(used.number));
    if (const auto& error = ng.error()) {
        std::cerr << "quillo-dump: " << path << ": "
                  << quillo::openErrorText(quillo::kTextsInEnglish, *error) << '\n';
        return false;
    }
    switch (args.format) {
    case Format::Json:
        quillo::dumpGuide(ng, out, used);
        break;
    case Format::JsonLines:
        quillo::dumpGuideJsonLine(ng, out, used);
        break;
    case Format::Text:
        quillo::dumpGuideText(ng, out);
        break;
    case Format::Html:
        quillo::dumpGuideHtml(ng, out);
        break;
    }
    ng.close();
    return true;
}

// True when the file at `output` is one of the guides at `paths`: writing it would lose it.
bool isOneOf(const std::string& output, const std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    // Taking an error code keeps exists() from throwing. A target that is not there yet cannot be
    // one of the guides.
    std::error_code error;
    const fs::path target = quillo::nativePath(output);
    if (!fs::exists(target, error)) return false;
    // Compares the files themselves and not their names, so a link or another spelling of the path
    // is caught. A guide that cannot be looked up counts as a different file, and its error is
    // left for dumpOne() to report.
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
        std::error_code e;
        return fs::equivalent(target, quillo::nativePath(path), e);
    });
}

// Writes a message on standard error that the output could not be written; the exit status.
int writeFailed(int error) {
    // A stream can fail without setting errno; 0 is then reported as a general I/O error, not as
    // "Success".
    std::cerr << "quillo-dump: write error: " << std::strerror(error ? error : EIO) << '\n';
    return 2;
}

// Dumps every guide the arguments name, in their order; the exit status.
int dump(const Arguments& args) {
    // Declared before `checked` and `out`, which write through its buffer, so that it is destroyed
    // after them.
    std::ofstream file;
    if (args.output) {
        // Has to come before the open below, which empties an existing file at once.
        if (isOneOf(*args.output, args.paths)) {
            std::cerr << "quillo-dump: " << *args.output
                      << ": is one of the guides read; it is not written over\n";
            return 2;
        }
        // Binary mode keeps '\n' a single byte on systems whose text mode would turn it into CR
        // LF.
        file.open(quillo::nativePath(*args.output), std::ios::binary | std::ios::trunc);
        if (!file) {
            std::cerr << "quillo-dump: " << *args.output << ": " << std::strerror(errno) << '\n';
            return 2;
        }
    }
    quillo::CheckedOutput checked(args.output ? file.rdbuf() : std::cout.rdbuf());
    std::ostream out(&checked);
    int status = 0;
    for (const auto& path : args.paths) {
        // Made before the dump starts, so that saying the memory ran out needs none.
        const std::string outOfMemory = "quillo-dump: " + path + ": " +
                                        quillo::kTextsInEnglish.get(quillo::Text::OutOfMemory) +
                                        '\n';
        try {
            // A guide that fails only marks the status; the loop goes on, and a later success does
            // not set it back to 0.
            if (!dumpOne(args, path, out)) status = 1;
        } catch (const std::bad_alloc&) {
            // Sends on what was already written of this guide, so that it comes out ahead of the
            // message.
            out.flush();
            std::cerr << outOfMemory;
            status = 1;
        }
        // Checked after each guide, so a full disk stops the run before the next guide is read.
        // The 2 returned then replaces a 1 from an earlier guide.
        out.flush();
        if (checked.error()) return writeFailed(checked.error());
    }
    if (args.output) {
        // Closing can be the first step to report a failed write. errno is cleared so that a value
        // left by some earlier call is not given as the reason.
        errno = 0;
        file.close();
        if (!file) return writeFailed(errno);
    }
    return status;
}

// Prints the guess of each guide's code page, one a line; 1 when a guide could not be read.
int printGuesses(const std::vector<std::string>& paths) {
    quillo::CheckedOutput checked(std::cout.rdbuf());
    std::ostream out(&checked);
    int status = 0;
    for (const std::string& path : paths) {
        // Probed first for its error, which gives the message; a file that cannot be read gets no
        // guess line.
        const quillo::NgFile probed = quillo::NgFile::probe(path);
        if (const auto& error = probed.error()) {
            // Pushes out the lines of the guides before this one, so that the message follows them
            // where both streams share a terminal.
            out.flush();
            std::cerr << "quillo-dump: " << path << ": "
                      << quillo::openErrorText(quillo::kTextsInEnglish, *error) << '\n';
            status = 1;
            continue;
        }
        const quillo::CodePageGuess guess = quillo::guessCodePage(path);
        char confidence[16];
        // Two decimals, so 0.984 is printed as "0.98"; snprintf cuts a longer text to fit the
        // array.
        std::snprintf(confidence, sizeof confidence, "%.2f", guess.confidence);
        out << guess.codePage << ' ' << confidence << ' ' << path << '\n';
    }
    out.flush();
    return checked.error() ? writeFailed(checked.error()) : status;
}

// Prints `text` on standard output; 0, or 2 and a message when it cannot be written.
int printed(const std::string& text) {
    // Goes through CheckedOutput as the dumps do, so even --help ends with status 2 when its text
    // cannot be written.
    quillo::CheckedOutput checked(std::cout.rdbuf());
    std::ostream out(&checked);
    out << text;
    out.flush();
    return checked.error() ? writeFailed(checked.error()) : 0;
}

} // namespace

// Prepares the streams and arguments, has parse() turn the arguments into one request, and hands
// that to printed(), printGuesses() or dump(), whose result is the exit status. A command line
// with an error is answered before any guide is opened.
int main(int argc, char** argv) {
    quillo::writeStandardStreamsAsBytes();
    std::vector<std::string> arguments = quillo::programArguments(argc, argv);
    // getopt_long names the program by argv[0] in its messages.
    if (!arguments.empty()) arguments.front() = "quillo-dump";
    // getopt_long wants an array of writable char pointers. These point into the strings of
    // `arguments`, which must therefore stay unchanged until parse() has copied what it needs.
    std::vector<char*> pointers;
    for (std::string& a : arguments)
        pointers.push_back(a.data());
    // Ends the array with a null pointer, as the argv of a C program does; argc below does not
    // count it.
    pointers.push_back(nullptr);
    argc = static_cast<int>(arguments.size());
    argv = pointers.data();
    // The dump writes through std::cout alone: its own buffer spares a call per piece.
    std::ios::sync_with_stdio(false);
    try {
        const Parsed parsed = parse(argc, argv);
        if (parsed.error) {
            if (!parsed.error->empty()) std::cerr << "quillo-dump: " << *parsed.error << '\n';
            std::cerr << kTryHelp;
            return 2;
        }
        switch (parsed.request) {
        case Request::Help:
            return printed(kUsage);
        case Request::Version:
            return printed(quillo::versionLine("quillo-dump") + '\n');
        case Request::Guess:
            return printGuesses(parsed.arguments.paths);
        case Request::Dump:
            break;
        }
        return dump(parsed.arguments);
    } catch (const std::bad_alloc&) {
        // Reached when memory runs out outside the try around each guide in dump(), as while
        // parsing. The message is a plain literal, so that no string has to be built for it.
        std::cerr << "quillo-dump: out of memory\n";
        return 1;
    }
}
