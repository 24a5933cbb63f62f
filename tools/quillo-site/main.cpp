// quillo-site: publishes a library of Norton Guides as a static website.
#include "base/language.h"
#include "base/open_error_text.h"
#include "base/texts.h"
#include "base/version.h"
#include "guide/mapping_guard.h"
#include "guide/ng_file.h"
#include "match/library_scan.h"
#include "quillo-dump/html_text.h"
#include "quillo-site/guide_pages.h"
#include "quillo-site/page_frame.h"
#include "quillo-site/search_index.h"
#include "quillo-site/site_arguments.h"
#include "quillo-site/site_assets.h"
#include "quillo-site/site_files.h"
#include "quillo-site/site_names.h"
#include "quillo-site/site_style.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <new>
#include <sys/stat.h>

namespace {

using namespace quillo;

// The guides PATH names: those of a folder and its subfolders, or the path itself.
std::vector<SiteGuidePath> guidesOf(const std::vector<std::string>& paths,
                                    const CodePageTable* codePage) {
    // The order of the paths is kept. Each guide found in a folder carries the path it was found
    // under, a path given directly an empty one.
    std::vector<SiteGuidePath> guides;
    for (const auto& path : paths) {
        struct stat info {};
        // A path that stat cannot read is not dropped here. It is taken for a guide, so that
        // opening it later reports the error under its name.
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            for (auto& guide : scanLibrary({path}, codePage))
                guides.push_back({std::move(guide.path), path});
        } else {
            guides.push_back({path, {}});
        }
    }
    return guides;
}

// What the site's index page needs of a guide, kept as copies because the guide itself is open
// only for one pass of the loop in publish.
struct Published {
    std::string folder;
    std::u16string title;
    std::vector<std::u16string> credits;
    std::size_t entries = 0;
};

// Takes the guides by value, as it sorts them in place.
void appendIndex(OutputBuffer& out, const SiteFrame& frame, std::vector<Published> guides) {
    // By title without regard to case, then by folder: the same guides give the same page.
    const auto key = [](const Published& p) {
        // Folds A to Z alone and asks no locale, so the order does not depend on the machine.
        // Letters beyond ASCII sort by their code: "Ärger" comes after "zebra".
        std::u16string folded;
        for (const char16_t c : p.title)
            folded += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        return folded;
    };
    std::stable_sort(guides.begin(), guides.end(), [&](const Published& a, const Published& b) {
        const auto ka = key(a), kb = key(b);
        // Equal titles are told apart by folder, which does not hang on the order of the paths
        // given.
        return ka != kb ? ka < kb : a.folder < b.folder;
    });
    // The root is empty because this page lies in the site's folder itself, not in a guide's.
    appendPageStart(out, frame, "", frame.siteTitle);
    out += "<h1>";
    out += frame.siteTitle;
    out += "</h1>\n<h2>";
    out += frame.texts.get(Text::SiteGuides);
    out += "</h2>\n<ul class=\"guides\">\n";
    for (const auto& g : guides) {
        out += "<li><a href=\"";
        // The folder goes into the address unescaped, so guideFolderNames has to give names that
        // need no escaping.
        out += g.folder;
        out += "/index.html\">";
        // The fallback is for show only: a guide without a title is sorted by its empty title and
        // so comes first.
        appendHtmlEscaped(out, g.title.empty() ? std::u16string(u"Norton Guide") : g.title);
        out += "</a> <span class=\"count\">";
        out += withValue(frame.texts.get(Text::SiteEntries), std::to_string(g.entries));
        out += "</span>";
        if (!g.credits.empty()) {
            out += "\n<pre class=\"credits\">";
            for (std::size_t i = 0; i < g.credits.size(); ++i) {
                if (i > 0) out += '\n';
                appendHtmlEscaped(out, g.credits[i]);
            }
            out += "</pre>";
        }
        out += "</li>\n";
    }
    out += "</ul>\n";
    appendPageEnd(out);
}

// Returns the exit status: 0 if all went well, 2 if the output could not be begun or committed or
// a guide could not be opened.
int publish(const SiteArguments& a) {
    // The progress line rewrites itself with a carriage return, which makes sense on a terminal
    // but would clutter a log.
    const bool progress = !a.quiet && ::isatty(STDERR_FILENO);
    const Texts texts(languageFromEnvironment());
    // Both sources of the title are escaped here, as siteTitle goes into the pages as it is.
    SiteFrame frame{texts, a.title ? htmlEscapedUtf8(*a.title)
                                   : htmlEscapedUtf8(texts.get(Text::SiteTitle))};
    SiteFiles files(a.outputDir);
    if (!files.begin()) {
        for (const auto& e : files.errors())
            std::cerr << "quillo-site: " << e << '\n';
        return 2;
    }
    bool failed = false;
    for (const auto& asset : kSiteAssets) {
        std::ostream& out = files.start("assets/" + asset.name);
        out << asset.bytes;
        // The rules for the style classes are added to the end of the stylesheet, after its fixed
        // part.
        if (asset.name == "site.css") out << siteStyleClassRules();
        files.finish();
    }
    const std::vector<SiteGuidePath> guides = guidesOf(a.paths, a.codePage);
    // folders[g] belongs to guides[g], so neither list may be sorted or thinned out on its own
    // after this.
    const std::vector<std::string> folders = guideFolderNames(guides);
    SearchIndex index(*a.codePage);
    // The pages hold references to the frame, the files and the index, which are declared earlier
    // and so outlive them.
    GuidePages pages(frame, files, index);
    std::vector<Published> published;
    for (std::size_t g = 0; g < guides.size(); ++g) {
        if (progress)
            std::cerr << "\rquillo-site: " << g << '/' << guides.size() << " guides" << std::flush;
        // A guide cut short while it is read ends the run; the site in DIR stays as it was.
        onMappedFileCutShort("quillo-site: " + guides[g].path + ": " +
                                 kTextsInEnglish.get(Text::CutShortWhileRead) + '\n',
                             2);
        // The message for a guide cut short names its path, which is why it is set anew in each
        // pass before the file is read.
        NgFile ng = NgFile::readWhole(guides[g].path, a.codePage);
        if (const auto& error = ng.error()) {
            // Ends the progress line, so that the error does not run on behind it.
            if (progress) std::cerr << '\n';
            std::cerr << "quillo-site: " << guides[g].path << ": "
                      << openErrorText(kTextsInEnglish, *error) << '\n';
            // One guide that cannot be opened does not stop the others; the site is still written,
            // but the exit status becomes 2.
            failed = true;
            continue;
        }
        const std::size_t entries = pages.publish(ng, folders[g]);
        published.push_back({folders[g], ng.title(), ng.credits(), entries});
    }
    if (progress)
        std::cerr << "\rquillo-site: " << guides.size() << '/' << guides.size() << " guides\n";
    // Only now are all guides in the index; its files must also be written before the commit.
    index.write(files);
    {
        std::ostream& stream = files.start("index.html");
        {
            OutputBuffer out(stream);
            appendIndex(out, frame, std::move(published));
        }
        files.finish();
    }
    if (!files.commit()) failed = true;
    // Printed after the commit, so that errors found there are shown too.
    for (const auto& e : files.errors())
        std::cerr << "quillo-site: " << e << '\n';
    if (!a.quiet)
        for (const auto& name : files.leftAlone())
            std::cerr << "quillo-site: " << a.outputDir << '/' << name
                      << ": not written by quillo-site, left alone\n";
    return failed ? 2 : 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        const auto parsed = parseSiteArguments(args);
        if (!parsed) {
            // Wrong arguments give the usage on the error stream and status 1, a request for help
            // gives it on standard output and status 0.
            std::cerr << kSiteUsage;
            return 1;
        }
        switch (parsed->request) {
        case SiteRequest::Help:
            std::cout << kSiteUsage;
            return 0;
        case SiteRequest::Version:
            std::cout << "quillo-site " << shownVersion() << '\n';
            return 0;
        case SiteRequest::Publish:
            break;
        }
        return publish(parsed->arguments);
    } catch (const std::bad_alloc&) {
        std::cerr << "quillo-site: out of memory\n";
        return 2;
    }
}
