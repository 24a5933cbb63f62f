// The command line, read once: by the launcher, by the viewer at start, and by the running
// Quillo when another hands its command line over. Plain C++: the launcher loads no Qt.
#pragma once

#include "app/result.h"

#include <string>
#include <vector>

namespace quillo {

/// The status a program ends with when its command line cannot be read, wherever it is read.
inline constexpr int kBadCommandLineStatus = 2;

/// What a command line asks for.
enum class CommandAction {
    Show,          ///< `[GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]`
    LookUp,        ///< `--lookup WORD [--guide GUIDE]` or a `quillo:lookup?...` link
    Bookmark,      ///< `--bookmark N`
    ListBookmarks, ///< `--list-bookmarks`
    Help,          ///< `-h`, `--help`
    Version,       ///< `--version`
};

/// A command line as read: what it asks for and with what. Names are kept as the bytes given.
struct CommandLine {
    CommandAction action = CommandAction::Show;
    /// Show: the guide to open (a file: URL already made a path); LookUp: the one guide to look
    /// in ("" for the whole library), a path or a file name found in the library.
    std::string guide;
    /// Show: the text to look for in the whole guide ("" for none).
    std::string search;
    bool minimised = false;
    bool quitIfNotFound = false;
    /// LookUp: the word, trimmed.
    std::string word;
    /// LookUp: whether the best quick find result may answer when no prompt or line is the word.
    bool fuzzy = false;
    /// Bookmark: its number, 1-based.
    int bookmark = 0;
    /// `--new-instance`: a Quillo of its own, even when one runs.
    bool newInstance = false;
    /// `--wait`: the caller waits until the Quillo it starts ends.
    bool wait = false;
    /// The toolkit's own options with their values, in the order given (`-platform xcb`).
    std::vector<std::string> toolkitOptions;

    bool operator==(const CommandLine&) const = default;
};

/// Reads `args`, the arguments after the program's name. A failure names what is wrong and
/// carries kBadCommandLineStatus.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& args);

/// The arguments of `argv` after the program's name.
std::vector<std::string> argumentsOf(int argc, char** argv);

} // namespace quillo
