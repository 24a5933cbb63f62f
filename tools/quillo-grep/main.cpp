// quillo-grep: prints the lines of Norton Guides that a pattern matches.
#include "base/open_error_text.h"
#include "base/texts.h"
#include "base/version.h"
#include "guide/code_page_guess.h"
#include "guide/mapping_guard.h"
#include "guide/ng_file.h"
#include "guide/oem.h"
#include "guide/utf8.h"
#include "match/guide_search.h"
#include "match/library_scan.h"
#include "quillo-grep/grep_arguments.h"
#include "quillo-grep/grep_jobs.h"
#include "quillo-grep/grep_output.h"
#include "quillo-grep/guide_grep.h"
#include "quillo-grep/guide_pieces.h"
#include "settings/ini_file.h"
#include "settings/library_folders.h"
#include "settings/settings.h"

#include <fnmatch.h>
#if defined(__linux__)
#include <sched.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {

using namespace quillo;

// A guide's output is held up to this much while the guides before it are searched.
constexpr std::size_t kHeldBytes = 1 << 20;
// A guide named alone is searched in pieces on all the threads from this size on: below it,
// starting the threads costs more than they save.
constexpr std::size_t kPiecesFrom = 2 << 20;

// The cores the process may run on: the machine's, or fewer when its affinity is narrowed (as
// taskset does), so that threads that would take turns on one core are not made.
unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    return std::thread::hardware_concurrency();
}

bool colourWanted(ColourChoice choice) {
    if (choice != ColourChoice::Auto) return choice == ColourChoice::Always;
    const char* term = std::getenv("TERM");
    const char* noColour = std::getenv("NO_COLOR");
    return ::isatty(STDOUT_FILENO) && !(term && std::strcmp(term, "dumb") == 0) &&
           !(noColour && *noColour);
}

// True when --include and --exclude let the file at `path` be searched, by its base name.
bool nameChosen(const GrepArguments& a, const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const auto& glob : a.exclude)
        if (::fnmatch(glob.c_str(), base.c_str(), 0) == 0) return false;
    if (a.include.empty()) return true;
    return std::any_of(a.include.begin(), a.include.end(), [&](const std::string& glob) {
        return ::fnmatch(glob.c_str(), base.c_str(), 0) == 0;
    });
}

class GrepRun final {
public:
    GrepRun(const GrepArguments& arguments, const Matcher& matcher)
        : m_arguments(arguments), m_matcher(matcher),
          m_colours(colourWanted(arguments.colour) && !arguments.json
                        ? GrepColours::terminal(std::getenv("GREP_COLORS"))
                        : GrepColours{}),
          m_jobs(STDOUT_FILENO, STDERR_FILENO, kHeldBytes, betweenGuides()),
          m_guessWhereItMayMatch(guessOnlyWhereItMayMatch()) {}

    // Searches the paths, or the library's folders when there are none; the exit status.
    int run(const std::vector<std::string>& paths) {
        const unsigned threads = std::clamp(usableCores(), 1U, 64U);
        m_threads = threads;
        std::vector<std::jthread> pool;
        try {
            for (unsigned t = 0; t < threads; ++t)
                pool.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No room for more threads (an address-space limit): those made are enough.
        }
        // One guide named alone is mapped, not read: a fresh process then does not pay for
        // copying it in (as the library search does); guides searched side by side are read, as
        // mappings would serialise the threads on the process's memory map.
        m_mapped = paths.size() == 1 && !isFolder(paths.front());
        // The walk hands each guide on as it finds it: the threads search while it goes on.
        for (const auto& path : paths) {
            if (m_jobs.stopped()) break;
            if (isFolder(path))
                walk(path);
            else if (nameChosen(m_arguments, path))
                m_jobs.add({path, {}});
        }
        m_jobs.close();
        // Without a thread of its own, the search runs here once the walk is done.
        if (pool.empty()) work();
        pool.clear(); // joins
        if (const int error = m_jobs.writeError()) {
            std::cerr << "quillo-grep: write error: " << std::strerror(error) << '\n';
            return 2;
        }
        if (m_arguments.output == GrepOutput::Quiet && m_selected) return 0;
        if (m_failed) return 2;
        // -L succeeds when it printed a name, as grep's does.
        if (m_arguments.output == GrepOutput::FilesWithoutHits) return m_printedName ? 0 : 1;
        return m_selected ? 0 : 1;
    }

private:
    const StoredGuideSearch& searchIn(const CodePageTable* codePage) {
        const std::lock_guard lock(m_searchesMutex);
        for (const auto& [table, search] : m_searches)
            if (table == codePage) return *search;
        m_searches.emplace_back(codePage,
                                std::make_unique<StoredGuideSearch>(
                                    m_matcher, SearchScope{m_arguments.listsOnly}, codePage));
        return *m_searches.back().second;
    }

    // Whether a guide's code page need only be guessed when it may hold a match: when the
    // records that may match are the same whatever code page it is read in, and a guide without
    // a match prints no line of its own (as it does for -v).
    bool guessOnlyWhereItMayMatch() {
        if (m_arguments.invert || m_arguments.codePage) return false;
        const StoredGuideSearch& first = searchIn(&cp437());
        for (const int number : supportedCodePages())
            if (!searchIn(codePageTable(number)).filtersAlike(first)) return false;
        return true;
    }

    static bool isFolder(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    // grep's "--" between the groups of context of two files.
    std::string betweenGuides() const {
        const GrepArguments& a = m_arguments;
        const bool context = a.output == GrepOutput::Lines && !a.json && !a.onlyMatching &&
                             (a.after > 0 || a.before > 0);
        std::string separator;
        if (context) appendGroupSeparator(separator, m_colours);
        return separator;
    }

    void walk(const std::string& folder) {
        LibraryWalkHandlers handlers;
        // Each file goes to the searching threads unopened: they tell a guide from another
        // file as they open it, side by side, instead of the walk opening each one first.
        handlers.onFile = [this](std::string&& path) {
            if (nameChosen(m_arguments, path)) m_jobs.add({std::move(path), {}, true});
        };
        handlers.onUnreadable = [this](const std::string& path, int error) {
            m_failed = true;
            if (!m_arguments.noMessages)
                m_jobs.add({{}, "quillo-grep: " + path + ": " + std::strerror(error) + '\n'});
        };
        walkLibrary(
            {folder}, [](const std::string&) { return nullptr; }, m_stop.get_token(), handlers);
    }

    void work() {
        GuideGrep grep(m_arguments, m_matcher, m_colours);
        while (const auto next = m_jobs.next()) {
            const auto& [number, job] = *next;
            if (job.path.empty()) {
                m_jobs.done(number);
                continue;
            }
            try {
                searchOne(grep, number, job);
            } catch (const std::bad_alloc&) {
                // The guide's search gave up; the others go on, in memory that is freed again.
                m_failed = true;
                m_jobs.done(number, "quillo-grep: " + job.path + ": " +
                                        kTextsInEnglish.get(Text::OutOfMemory) + '\n');
            }
        }
    }

    // The guide at `path`, open in the code page asked for or, without one, in the one guessed
    // for it.
    NgFile openGuide(const std::string& path) {
        if (const CodePageTable* asked = m_arguments.codePage)
            return m_mapped ? NgFile::mapWhole(path, asked) : NgFile::readWhole(path, asked);
        // The guess of a mapped guide reads its few entries by records: read through the
        // mapping, each would bring in a block of the file around it.
        if (m_mapped) return NgFile::mapWhole(path, codePageTable(guessCodePage(path).codePage));
        // A guide read whole is read once, as stored, and the guess and the search share it.
        NgFile stored = NgFile::readWhole(path, &latin1());
        if (stored.error()) return stored;
        // A guide that holds no match in any code page prints what it prints in all of them.
        if (m_guessWhereItMayMatch && searchIn(&cp437()).holdsNoMatch(stored.storedBytes()))
            return stored.inCodePage(&cp437());
        return stored.inCodePage(codePageTable(guessCodePageOf(stored).codePage));
    }

    void searchOne(GuideGrep& grep, std::size_t number, const GrepJob& job) {
        const std::string& path = job.path;
        const NgFile ng = openGuide(path);
        const CodePageTable* codePage = &ng.codePage();
        // A file found in a folder that is no guide is passed over, one that may not be read
        // is told as grep -r tells it.
        if (ng.error() && job.inFolder) {
            if (*ng.error() != OpenError::NoPermission) {
                m_jobs.done(number);
                return;
            }
            m_failed = true;
            m_jobs.done(number, m_arguments.noMessages
                                    ? std::string()
                                    : "quillo-grep: " + path + ": " + std::strerror(EACCES) + '\n');
            return;
        }
        if (ng.error()) {
            m_failed = true;
            m_jobs.done(number, m_arguments.noMessages
                                    ? std::string()
                                    : "quillo-grep: " + path + ": " +
                                          openErrorText(kTextsInEnglish, *ng.error()) + '\n');
            return;
        }
        const auto flush = [&](std::string& bytes) {
            m_jobs.print(number, bytes);
            // A failed write ends the run: no guide goes on for output that cannot be written.
            if (m_jobs.stopped()) m_stop.request_stop();
        };
        const StoredGuideSearch& search = searchIn(codePage);
        const Bytes file = ng.storedBytes();
        // One large guide alone keeps one thread busy while the others have nothing to do: it is
        // searched by all of them, in pieces.
        const bool pieces =
            m_mapped && m_threads > 1 && file.size() >= kPiecesFrom && grep.searchesInPieces();
        const GuideGrepResult result =
            pieces ? grepInPieces(m_arguments, m_matcher, m_colours, ng, file, search, path,
                                  m_stop.get_token(), flush, m_threads)
                   : grep.run(ng, file, search, path, m_stop.get_token(), flush);
        if (result.selected > 0) {
            m_selected = true;
            // One selected line anywhere decides -q.
            if (m_arguments.output == GrepOutput::Quiet) {
                m_stop.request_stop();
                m_jobs.stop(number);
            }
        }
        if (m_arguments.output == GrepOutput::FilesWithoutHits && result.selected == 0 &&
            result.limitMessage.empty())
            m_printedName = true;
        if (!result.limitMessage.empty()) m_failed = true;
        m_jobs.done(number, result.limitMessage);
    }

    const GrepArguments& m_arguments;
    const Matcher& m_matcher;
    std::mutex m_searchesMutex;
    // One search a code page: its needle is made for the code page's characters.
    std::vector<std::pair<const CodePageTable*, std::unique_ptr<const StoredGuideSearch>>>
        m_searches;
    const GrepColours m_colours;
    GrepJobs m_jobs;
    std::stop_source m_stop;
    std::atomic<bool> m_selected{false};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_printedName{false};
    bool m_mapped = false; // set before the threads take a guide
    // Set before the threads take a guide: see guessOnlyWhereItMayMatch().
    const bool m_guessWhereItMayMatch;
    unsigned m_threads = 1; // the searching threads, set before they take a guide
};

int search(const GrepArguments& a) {
    std::vector<std::u16string> patterns;
    for (const auto& pattern : a.patterns)
        patterns.push_back(utf8OrBytesToUtf16(pattern));
    const auto compiled = Matcher::compileAny(patterns, a.match);
    if (const auto* error = std::get_if<std::string>(&compiled)) {
        std::cerr << "quillo-grep: invalid pattern: " << *error << '\n';
        return 2;
    }
    std::vector<std::string> paths = a.paths;
    if (paths.empty()) {
        const Settings settings(settingsFilePath());
        paths = libraryFolders(settings);
        if (paths.empty()) {
            std::cerr << "quillo-grep: no PATH given, and the guide library has no folders\n"
                      << kGrepTryHelp;
            return 2;
        }
    }
    onMappedFileCutShort("quillo-grep: " + (paths.size() == 1 ? paths[0] + ": " : std::string()) +
                             kTextsInEnglish.get(Text::CutShortWhileRead) + '\n',
                         2);
    GrepRun run(a, std::get<Matcher>(compiled));
    return run.run(paths);
}

// Writes what std::cout holds; 2 and a message when it cannot be written.
int flushed(int status) {
    std::cout.flush();
    if (std::cout) return status;
    std::cerr << "quillo-grep: write error: " << std::strerror(errno) << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        const auto parsed = parseGrepArguments(args);
        if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
            if (!error->message.empty()) std::cerr << "quillo-grep: " << error->message << '\n';
            std::cerr << kGrepTryHelp;
            return 2;
        }
        const ParsedCommandLine& command = std::get<ParsedCommandLine>(parsed);
        switch (command.request) {
        case GrepRequest::Help:
            std::cout << kGrepUsage;
            return flushed(0);
        case GrepRequest::Version:
            std::cout << versionLine("quillo-grep") << '\n';
            return flushed(0);
        case GrepRequest::Search:
            break;
        }
        return search(command.arguments);
    } catch (const std::bad_alloc&) {
        std::cerr << "quillo-grep: out of memory\n";
        return 2;
    }
}
