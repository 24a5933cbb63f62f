/*
 * Turns the program's arguments into one request to publish, print help or print the version, or
 * into nothing when they can't be understood. A single left-to-right pass sorts them into paths,
 * flags and options with a value, and stops at the first one it refuses. The need for an output
 * folder and at least one path is checked only after the pass, so help and version work without
 * either.
 */
#include "quillo-site/site_arguments.h"

#include <charconv>
#include <string_view>

namespace quillo {

const char* const kSiteUsage =
    "usage: quillo-site [OPTIONS] -o DIR PATH...\n"
    "Publishes the Norton Guides at PATH (a guide, or a folder read with its subfolders) as a\n"
    "static website in DIR: index.html lists the guides, each guide has a folder of its own with\n"
    "a page for every entry, and a search over all of them works in the browser, offline.\n"
    "  -o, --output DIR     the site's folder; made when missing. Only what quillo-site wrote\n"
    "                       there before is replaced, anything else is left alone\n"
    "      --title TEXT     the site's title (default: Norton Guides)\n"
    "      --code-page N    reads the guides in DOS code page N: 437 (the default), 850, 852,\n"
    "                       857, 860, 863, 865 or 866\n"
    "  -q, --quiet          no progress line and no report of files left alone\n"
    "      --               ends the options: what follows are paths, even when they start with -\n"
    "  -h, --help           prints this text\n"
    "      --version        prints the version\n"
    "Exit status: 0 when every guide was published, 2 when one could not be read or a file could\n"
    "not be written (reported on standard error; the others are still published), 1 for a bad\n"
    "command line.\n";

namespace {

const CodePageTable* codePageNamed(std::string_view number) {
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text has to be a number: "437" passes, while "437x" stops before its end and an
    // empty text gives an error.
    if (error != std::errc() || end != number.data() + number.size()) return nullptr;
    return codePageTable(value);
}

} // namespace

std::optional<ParsedSiteCommandLine> parseSiteArguments(const std::vector<std::string>& args) {
    ParsedSiteCommandLine parsed;
    SiteArguments& a = parsed.arguments;
    bool haveOutput = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" counts as a path, and so does an empty argument, as neither is an option.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            a.paths.push_back(args[i]);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Returns at once with default arguments, so nothing after it is looked at; a bad option
        // before it has already ended the pass.
        if (arg == "-h" || arg == "--help") return ParsedSiteCommandLine{SiteRequest::Help, {}};
        if (arg == "--version") return ParsedSiteCommandLine{SiteRequest::Version, {}};
        if (arg == "-q" || arg == "--quiet") {
            a.quiet = true;
            continue;
        }
        // The options with a value, as "--name VALUE" or "--name=VALUE" ("-o VALUE" for -o).
        std::string_view name = arg;
        std::optional<std::string> value;
        // Only the first "=" splits, so "--title=a=b" gives the title "a=b". "-o=DIR" isn't split
        // and is refused below as an unknown name.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = std::string(arg.substr(eq + 1));
        }
        if (name != "-o" && name != "--output" && name != "--title" && name != "--code-page")
            return std::nullopt;
        if (!value) {
            // The next argument is taken whatever it looks like: "-o --title" names a folder
            // "--title".
            if (++i == args.size()) return std::nullopt;
            value = args[i];
        }
        if (name == "--title") {
            a.title = *value;
        } else if (name == "--code-page") {
            a.codePage = codePageNamed(*value);
            if (!a.codePage) return std::nullopt;
        } else {
            // A second output folder is refused, whereas a repeated title or code page replaces
            // the one before.
            if (haveOutput || value->empty()) return std::nullopt;
            a.outputDir = *value;
            haveOutput = true;
        }
    }
    if (!haveOutput || a.paths.empty()) return std::nullopt;
    return parsed;
}

} // namespace quillo
