/*
 * Turns the arguments, or a quillo: link among them, into one CommandLine or a Failure.
 * parseCommandLine first walks the arguments, setting options apart from positional ones, and only
 * then decides the action, as the order of options is free. A link goes through parseLink and a
 * file: URL through filePath; both undo percent escapes with percentDecoded. Nothing here touches
 * files or windows, so a guide that does not exist still parses.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace quillo {

namespace {

constexpr std::string_view kLookUpOption = "--lookup";
constexpr std::string_view kGuideOption = "--guide";
constexpr std::string_view kBookmarkOption = "--bookmark";
constexpr std::string_view kScheme = "quillo:";
constexpr std::string_view kFileScheme = "file:";
// The letters that say yes to MINIMISED and to QUIT-IF-NOT-FOUND: any run of them in this order.
// The two orders differ ("oO" minimises, "Oo" quits), as the program has always read them.
constexpr std::string_view kMinimisedYes = "TtYyoO";
constexpr std::string_view kQuitYes = "TtYyOo";
constexpr std::string_view kBlanks = " \t\n\r\f\v";

/// The toolkit's own options; Qt takes them with one dash or two.
struct ToolkitOption {
    std::string_view name;
    // Whether the option uses up the next argument when it has no "=value" of its own.
    bool takesValue;
};
// Names stand without dashes, as toolkitOption strips them before comparing. An option absent here
// is refused as unknown.
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"display", true},
    {"name", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"qmljsdebugger", false},
};

// Gives each failure made here the same exit status, so use it rather than a bare Failure.
Failure failure(Text text, std::vector<std::string> args = {}) {
    return Failure{text, std::move(args), kBadCommandLineStatus};
}

// Folds only the ASCII letters, whatever the locale; other bytes must match exactly. The size test
// comes first, since std::equal would otherwise read past the end of `text`.
bool startsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
           });
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithNoCase(a, b);
}

// Blanks inside are kept: " a b\t" gives "a b", and nothing but blanks gives "".
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

/// The toolkit option `arg` is ("-style=x" too), when it is one.
const ToolkitOption* toolkitOption(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-') return nullptr;
    std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
    // Without '=' find gives npos and the name stays whole; "--style=x" and "-style" both give
    // "style".
    name = name.substr(0, name.find('='));
    for (const ToolkitOption& option : kToolkitOptions)
        if (option.name == name) return &option;
    return nullptr;
}

/// Whether `bytes` is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view bytes) {
    // Each round reads one character: the lead byte gives the length and the first bits, each
    // following byte adds six more.
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0xc0 and 0xc1 could only start overlong forms, and leads from 0xf5 on only codes above
        // U+10FFFF, so none of them is accepted.
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A character cut off by the end of the text; tested before its following bytes are read.
        if (bytes.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Lengths alone let wrong codes through: E0 80 AF gives 0x2F, which is below 0x800 and so
        // overlong, and ED A0 80 gives 0xD800, a surrogate.
        if ((length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) ||
            (length == 4 && (code < 0x10000 || code > 0x10ffff)))
            return false;
        i += length;
    }
    return true;
}

// Gives -1 for anything but a hexadecimal digit, which percentDecoded tests before it calculates.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// `part` with "%XX" read as the byte XX and, when `plusIsBlank`, '+' as a blank; nothing when a
/// '%' is not followed by two hexadecimal digits or a control byte would come out of it.
std::optional<std::string> percentDecoded(std::string_view part, bool plusIsBlank) {
    std::string out;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+' && plusIsBlank) {
            out += ' ';
        } else if (c != '%') {
            out += c;
        } else if (i + 2 < part.size() && hexValue(part[i + 1]) >= 0 &&
                   hexValue(part[i + 2]) >= 0) {
            const auto byte =
                static_cast<unsigned char>(hexValue(part[i + 1]) * 16 + hexValue(part[i + 2]));
            // A control byte would reach the messages and the windows as it is.
            if (byte < 0x20 || byte == 0x7f) return std::nullopt;
            out += static_cast<char>(byte);
            // Skips the two digits; the loop itself steps over the '%'. "%4a" is 4 * 16 + 10 = 74,
            // the letter J.
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

/// A part of a quillo: link, decoded and read as UTF-8.
std::optional<std::string> linkPart(std::string_view part) {
    // UTF-8 is checked after decoding, as a character may be spread over escapes: "%C3%A9" is one
    // letter.
    auto decoded = percentDecoded(part, true);
    if (!decoded || !isUtf8(*decoded)) return std::nullopt;
    return decoded;
}

// `quillo:lookup?text=WORD&guide=GUIDE` (also with "//" after the colon), its keys in any order.
Result<CommandLine> parseLink(const std::string& link) {
    // The caller has already matched the scheme, in any case of letters, so only its length counts
    // here.
    std::string_view rest = std::string_view(link).substr(kScheme.size());
    if (rest.starts_with("//")) rest.remove_prefix(2);
    rest = rest.substr(0, rest.find('#'));
    const std::size_t question = rest.find('?');
    std::string_view actionPart = rest.substr(0, question);
    if (actionPart.ends_with('/')) actionPart.remove_suffix(1);
    const auto action = linkPart(actionPart);
    if (!action || action->empty()) return failure(Text::LookUpBadLink, {link});
    if (!equalsNoCase(*action, "lookup"))
        return failure(Text::LookUpUnknownAction, {*action, link});
    CommandLine line;
    line.action = CommandAction::LookUp;
    std::string_view query =
        question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        // Takes the '&' away too, where there is one: of "text=a&guide=b" first 7 characters go,
        // then the last 7, where min keeps the count within the query.
        query.remove_prefix(std::min(query.size(), pair.size() + 1));
        if (pair.empty()) continue;
        // The pair is split before it is decoded, so an escaped '&' or '=' ("%26", "%3D") stays
        // part of the value.
        const std::size_t equals = pair.find('=');
        const auto key = linkPart(pair.substr(0, equals));
        const auto value = linkPart(equals == std::string_view::npos ? std::string_view()
                                                                     : pair.substr(equals + 1));
        if (!key || !value) return failure(Text::LookUpBadLink, {link});
        // A key given twice keeps its last value. Unknown keys are passed over, though they must
        // still decode.
        if (equalsNoCase(*key, "text"))
            line.word = trimmed(*value);
        else if (equalsNoCase(*key, "guide"))
            line.guide = trimmed(*value);
    }
    if (line.word.empty()) return failure(Text::LookUpLinkNeedsText, {link});
    return line;
}

/// The path a file: URL names on this machine: `file:/p`, `file:///p`, `file://localhost/p`.
Result<std::string> filePath(const std::string& url) {
    std::string_view rest = std::string_view(url).substr(kFileScheme.size());
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::string_view host = rest.substr(0, rest.find('/'));
        if (!host.empty() && !equalsNoCase(host, "localhost"))
            return failure(Text::BadFileUrl, {url});
        rest.remove_prefix(host.size());
    }
    rest = rest.substr(0, std::min(rest.find('?'), rest.find('#')));
    // In a path '+' is an ordinary character. The bytes need not be UTF-8, as file names may hold
    // others.
    auto path = percentDecoded(rest, false);
    if (!path || !path->starts_with('/')) return failure(Text::BadFileUrl, {url});
    return *path;
}

// With "TtYyoO", "Yy" and "t" are found but "TY" is not. The empty text is ruled out first,
// because find would report it at 0 and an argument left out would mean yes.
bool isContiguousPart(std::string_view text, std::string_view of) {
    return !text.empty() && of.find(text) != std::string_view::npos;
}

// The number must fill the whole text: "12" is read, while "12x", "+1", "0", "" and a number too
// large for int give nothing.
std::optional<int> positiveNumber(std::string_view text) {
    int number = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || rest != text.data() + text.size() || number < 1)
        return std::nullopt;
    return number;
}

} // namespace

// Starting at 1 leaves out the program's name; an argc of 0 gives an empty list.
std::vector<std::string> argumentsOf(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return args;
}

// Stops at the first argument it can't read. Conflicts between options are looked for only after
// all have been read.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<std::string> positional;
    std::optional<std::string> word, guide, bookmark;
    bool help = false, version = false, list = false, optionsEnded = false;
    // The option that first asked for a look-up or a bookmark, to name it beside another.
    std::string firstAction;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as positional, and so does everything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        // The value of an option is the next argument as it is, even when it starts with '-'.
        const auto value = [&]() -> std::optional<std::string> {
            // Moves `i` on, so the loop does not read the value again as an argument. Call it once
            // for each option that needs a value.
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == kLookUpOption || arg == kGuideOption) {
            const bool isWord = arg == kLookUpOption;
            const auto given = value();
            const std::string text = given ? trimmed(*given) : std::string();
            if (text.empty())
                return failure(isWord ? Text::LookUpNeedsWord : Text::LookUpNeedsGuide, {arg});
            (isWord ? word : guide) = text;
            // Needed only for the message when a look-up and a bookmark are both asked for.
            if (firstAction.empty()) firstAction = arg;
        } else if (arg == kBookmarkOption) {
            bookmark = value();
            // Checked here, so the number can be taken without a test once the action is decided.
            if (!bookmark || !positiveNumber(*bookmark))
                return failure(Text::BookmarkNeedsNumber, {arg});
            if (firstAction.empty()) firstAction = arg;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--list-bookmarks") {
            list = true;
        } else if (arg == "--new-instance") {
            line.newInstance = true;
        } else if (arg == "--wait") {
            line.wait = true;
        } else if (arg == "--fuzzy") {
            line.fuzzy = true;
        } else if (const ToolkitOption* option = toolkitOption(arg)) {
            // Option and value are kept as separate entries when given so: "-style x" adds two,
            // "-style=x" one.
            line.toolkitOptions.push_back(arg);
            if (option->takesValue && arg.find('=') == std::string::npos) {
                const auto given = value();
                if (!given) return failure(Text::OptionNeedsValue, {arg});
                line.toolkitOptions.push_back(*given);
            }
        } else {
            return failure(Text::UnknownOption, {arg});
        }
    }

    // These win over any look-up, bookmark or guide beside them, and help over version over the
    // list. Options that can't be read have already failed above.
    if (help || version || list) {
        line.action = help ? CommandAction::Help
                           : (version ? CommandAction::Version : CommandAction::ListBookmarks);
        return line;
    }
    // Names the option that came second: after "--bookmark 2" it is --lookup, otherwise
    // --bookmark.
    if ((word || guide) && bookmark)
        return failure(Text::LookUpUnexpected,
                       {firstAction == kBookmarkOption ? std::string(kLookUpOption)
                                                       : std::string(kBookmarkOption)});
    if (word || guide) {
        if (!positional.empty()) return failure(Text::LookUpUnexpected, {positional.front()});
        // --guide only narrows a look-up, so alone it lacks a word.
        if (!word) return failure(Text::LookUpNeedsWord, {std::string(kLookUpOption)});
        line.action = CommandAction::LookUp;
        line.word = *word;
        line.guide = guide.value_or(std::string());
        return line;
    }
    if (bookmark) {
        if (!positional.empty()) return failure(Text::LookUpUnexpected, {positional.front()});
        line.action = CommandAction::Bookmark;
        line.bookmark = *positiveNumber(*bookmark);
        return line;
    }
    // A link must be the first positional argument and stand alone.
    if (!positional.empty() && startsWithNoCase(positional.front(), kScheme)) {
        if (positional.size() > 1) return failure(Text::LookUpUnexpected, {positional[1]});
        auto link = parseLink(positional.front());
        if (!link) return link;
        // parseLink starts from a fresh CommandLine, so the flags read from the arguments would be
        // lost without being copied over.
        link.value().fuzzy = line.fuzzy;
        link.value().newInstance = line.newInstance;
        link.value().wait = line.wait;
        link.value().toolkitOptions = line.toolkitOptions;
        return link;
    }
    if (positional.size() > 4) return failure(Text::LookUpUnexpected, {positional[4]});
    // Fills up with empty strings, so all four can be read below; an empty one means no guide, no
    // search text, or no.
    positional.resize(4);
    line.guide = positional[0];
    // A desktop may hand the guide over as a file: URL.
    if (startsWithNoCase(line.guide, kFileScheme)) {
        auto path = filePath(line.guide);
        if (!path) return path.failure();
        line.guide = *path;
    }
    line.search = positional[1];
    line.minimised = isContiguousPart(positional[2], kMinimisedYes);
    line.quitIfNotFound = isContiguousPart(positional[3], kQuitYes);
    return line;
}

} // namespace quillo
