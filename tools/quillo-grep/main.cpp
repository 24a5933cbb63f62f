// quillo-grep: prints the lines of Norton Guides that a pattern matches.
#include "base/open_error_text.h"
#include "base/texts.h"
#include "base/version.h"
#include "guide/code_page_guess.h"
#include "guide/mapping_guard.h"
#include "guide/oem.h"
#include "guide/utf8.h"
#include "match/library_scan.h"
#include "match/library_search.h"
#include "quillo-grep/grep_arguments.h"
#include "quillo-grep/grep_output.h"

#include <unistd.h>

#include <iostream>
#include <map>
#include <new>
#include <sys/stat.h>

namespace {

using namespace quillo;

// The files PATH names: the guides of a folder and its subfolders, or the path itself.
std::vector<std::string> filesOf(const std::vector<std::string>& paths,
                                 const CodePageTable* codePage) {
    std::vector<std::string> files;
    for (const auto& path : paths) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            for (auto& guide : scanLibrary({path}, codePage ? codePage : &cp437()))
                files.push_back(std::move(guide.path));
        } else {
            files.push_back(path);
        }
    }
    return files;
}

void printHits(const GrepArguments& a, const Matcher& matcher,
               const std::vector<std::string>& files, const LibrarySearchResult& result) {
    switch (a.output) {
    case GrepOutput::Lines: {
        const bool colour = a.colour == ColourChoice::Always ||
                            (a.colour == ColourChoice::Auto && ::isatty(STDOUT_FILENO));
        const GrepColours colours = colour ? GrepColours::terminal() : GrepColours{};
        for (const auto& hit : result.hits)
            writeHitLine(std::cout, hit, matcher, colours);
        break;
    }
    case GrepOutput::Json:
        for (const auto& hit : result.hits)
            writeHitJson(std::cout, hit);
        break;
    case GrepOutput::FilesWithHits:
    case GrepOutput::Counts: {
        std::vector<std::size_t> counts(files.size());
        std::vector<bool> failed(files.size());
        for (const auto& hit : result.hits)
            ++counts[hit.guide];
        for (const auto& failure : result.failures)
            failed[failure.guide] = true;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (a.output == GrepOutput::Counts && !failed[i])
                std::cout << files[i] << ':' << counts[i] << '\n';
            else if (a.output == GrepOutput::FilesWithHits && counts[i] > 0)
                std::cout << files[i] << '\n';
        }
        break;
    }
    }
}

int search(const GrepArguments& a) {
    const auto compiled = Matcher::compile(utf8OrBytesToUtf16(a.pattern), a.match);
    if (const auto* error = std::get_if<std::string>(&compiled)) {
        std::cerr << "quillo-grep: invalid pattern: " << *error << '\n';
        return 2;
    }
    const Matcher& matcher = std::get<Matcher>(compiled);
    const std::vector<std::string> files = filesOf(a.paths, a.codePage);
    LibrarySearchOptions options;
    options.scope.listsOnly = a.listsOnly;
    options.codePage = a.codePage;
    if (!a.codePage)
        options.codePageOf = [&files](std::size_t i) {
            return codePageTable(guessCodePage(files[i]).codePage);
        };
    onMappedFileCutShort("quillo-grep: " + (files.size() == 1 ? files[0] + ": " : std::string()) +
                             kTextsInEnglish.get(Text::CutShortWhileRead) + '\n',
                         2);
    const LibrarySearchResult result = searchGuides(files, matcher, options);
    for (const auto& failure : result.failures)
        std::cerr << "quillo-grep: " << failure.path << ": "
                  << openErrorText(kTextsInEnglish, failure.error) << '\n';
    printHits(a, matcher, files, result);
    std::cout.flush();
    if (!std::cout || !result.failures.empty()) return 2;
    return result.hits.empty() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        const auto parsed = parseGrepArguments(args);
        if (!parsed) {
            std::cerr << kGrepUsage;
            return 2;
        }
        switch (parsed->request) {
        case GrepRequest::Help:
            std::cout << kGrepUsage;
            return 0;
        case GrepRequest::Version:
            std::cout << versionLine("quillo-grep") << '\n';
            return 0;
        case GrepRequest::Search:
            break;
        }
        return search(parsed->arguments);
    } catch (const std::bad_alloc&) {
        std::cerr << "quillo-grep: out of memory\n";
        return 2;
    }
}
