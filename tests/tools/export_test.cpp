// quillo-dump's text and HTML exports: contents, escaping, links that resolve, damaged and real
// guides, and the format option.
#include "guide-writer/guide_writer.h"
#include "guide/guide_walk.h"
#include "guide/ng_file.h"
#include "quillo-dump/html_text.h"
#include "support/html_check.h"
#include "support/real_guides.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace quillo::testing {
namespace {

// Runs quillo-dump as a separate process and judges what it prints against what the same guide
// yields in this process. Guides come from a GuideWriter sample, from damaged copies of it, or
// from a folder of real ones. The sample's text dump is compared whole; its page is searched for
// exact links and colours. Every exported page also goes through one shared soundness check, which
// ties its ids and links to the entries the reader walks and its span classes to the page's own
// style sheet. The last test turns the HTML checker on pages known to be good or bad, since the
// page checks rest on it.
ProcessResult dumpAs(const std::string& format, const std::string& path) {
    return runProcess(QUILLO_DUMP, {"--format", format, path});
}

// The offsets of every entry the reader reaches in the guide at `path`.
std::set<std::string> reachedIds(const std::string& path) {
    NgFile ng = NgFile::probe(path);
    ng.open();
    std::set<std::string> ids;
    // The "e" prefix is how the page spells its section ids, so this set can be compared with the
    // ids found there without conversion.
    walkGuide(ng, [&](const NgEntry& e) { ids.insert("e" + std::to_string(e.offset())); });
    return ids;
}

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa". An empty part would count size() + 1 times.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

using Declarations = std::map<std::string, std::string>;

// What the rules of the page's style sheet set for each class selector (".b"), property by
// property; a property set twice for one class fails the test.
std::map<std::string, Declarations> classRules(const std::string& page) {
    // Handles only flat rules, with no braces inside braces. If either tag is missing the
    // expectations fail, but the function still returns, with an empty map.
    const auto start = page.find("<style>"), end = page.find("</style>");
    EXPECT_NE(start, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    // npos is the largest value, so a missing end tag would pass start < end alone; hence the
    // second test. The slice keeps the "<style>" tag itself, whose ">" the selector search below
    // relies on.
    const std::string css =
        start < end && end != std::string::npos ? page.substr(start, end - start) : "";
    // Strips blanks and line feeds only; a string of nothing else becomes empty.
    const auto trimmed = [](std::string s) {
        const auto first = s.find_first_not_of(" \n"), last = s.find_last_not_of(" \n");
        return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    };
    std::map<std::string, Declarations> rules;
    for (std::size_t at = css.find('{'); at != std::string::npos; at = css.find('{', at + 1)) {
        // Selectors begin after the previous rule's "}" or, for the first rule, after the ">" of
        // "<style>". In "<style>\n.b { font-weight: bold }" that leaves "\n.b ", trimmed later to
        // ".b". A ">" within a selector would cut it short.
        const auto selectorsStart = css.find_last_of("}>", at) + 1;
        const auto close = css.find('}', at);
        std::vector<std::pair<std::string, std::string>> set;
        std::istringstream body(css.substr(at + 1, close - at - 1));
        // Splits at ";" and then at the first colon, so a value may hold colons of its own. The
        // blank piece after a final ";" has no colon and drops out.
        for (std::string d; std::getline(body, d, ';');)
            if (const auto colon = d.find(':'); colon != std::string::npos)
                set.emplace_back(trimmed(d.substr(0, colon)), trimmed(d.substr(colon + 1)));
        // A rule may serve several classes: each selector between commas receives the whole
        // declaration set.
        std::istringstream selectors(css.substr(selectorsStart, at - selectorsStart));
        for (std::string selector; std::getline(selectors, selector, ',');) {
            selector = trimmed(selector);
            // Element selectors are passed over; only those starting with a dot are recorded, dot
            // included.
            if (selector.empty() || selector[0] != '.') continue;
            // emplace() keeps the first value and returns false for a repeated property, which
            // fails the test. A class whose rules declare nothing gets no entry at all, so it
            // counts as having no rule.
            for (const auto& [property, value] : set)
                EXPECT_TRUE(rules[selector].emplace(property, value).second)
                    << selector << " sets " << property << " twice";
        }
    }
    return rules;
}

// The page is well formed, holds one section for every entry reached and no other id, every
// link points at one of them, and every class of its spans has a rule.
void expectSoundPage(const std::string& page, const std::string& guide) {
    const HtmlReport report = checkHtml(page);
    // A fatal failure leaves only this function; the calling test carries on with its next step.
    ASSERT_TRUE(report.ok()) << report.error;
    const std::set<std::string> ids(report.ids.begin(), report.ids.end());
    // The set folds duplicates together, so a smaller size than the report's list means some id
    // was repeated.
    EXPECT_EQ(ids.size(), report.ids.size()) << "an id given twice";
    EXPECT_EQ(ids, reachedIds(guide));
    EXPECT_EQ(occurrences(page, "<section id="), ids.size());
    for (const std::string& href : report.hrefs) {
        // Must be fatal: substr(1) below throws on an empty string.
        ASSERT_FALSE(href.empty());
        EXPECT_EQ(href[0], '#') << href;
        EXPECT_TRUE(ids.count(href.substr(1))) << "link to a missing section: " << href;
    }
    const auto rules = classRules(page);
    const std::string span = "<span class=\"";
    for (auto at = page.find(span); at != std::string::npos; at = page.find(span, at + 1)) {
        const auto start = at + span.size();
        // One attribute can name several classes, as in class="b c1e"; reading by words checks
        // each on its own, with the dot added to match the keys of the rules.
        std::istringstream names(page.substr(start, page.find('"', start) - start));
        for (std::string name; names >> name;)
            EXPECT_TRUE(rules.count('.' + name)) << "a class without a rule: " << name;
    }
}

// A small guide with every kind of link, formatting, and text that HTML must escape.
struct Sample {
    GuideWriter w;
    // The numbers GuideWriter hands out for entries, not file offsets; id() turns them into
    // offsets.
    int first, second, list;
    Sample() {
        w.title = "Tips & <tricks> \"quoted\"";
        w.credits = {"By <me> & 'co'"};
        first = w.addLong({"Plain line", "^Bbold^B and ^A1Ecolour^A1E", "a < b & c > \"d\""});
        second = w.addLong({"second"});
        list = w.addShort({{"To one & all", Target::to(first)},
                           {"^Uto two^U", Target::to(second)},
                           {"dead end", Target::none()}});
        // Set only now because it refers to the list, which did not exist when the first entry was
        // added. Offsets 0 and 100000 hold no entry, so these two lines must appear as text
        // without a link.
        w.entry(first).seeAlso = {{"list <back>", Target::to(list)},
                                  {"nowhere", Target::at(0)},
                                  {"gone", Target::at(100000)}};
        // The chain joins the two texts both ways, then the second's next is pointed at offset 5,
        // where no entry starts. One working Next and one working Previous remain.
        w.chain({first, second});
        w.entry(second).next = Target::at(5);
        w.addMenu(
            {"Menu <1>", {{"Start", Target::to(list)}, {"Missing", Target::at(99999999)}}, {}, {}});
    }
    // The decimal offset, without the "e" that the page's ids carry.
    std::string id(int entry) const { return std::to_string(w.offsetOf(entry)); }
};

// Comparing the whole output also pins what is absent: the menu's titles are not printed, yet its
// dead target 99999999 is listed. The unreadable offsets are in numeric order, 5 before 100000,
// and Target::none() adds none.
TEST(Export, TextHasEveryEntryInOffsetOrder) {
    const Sample s;
    TempDir dir;
    const auto r = dumpAs("text", dir.write("tips.ng", s.w.build()));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "==== guide: Tips & <tricks> \"quoted\" ====\n"
                     "By <me> & 'co'\n"
                     "\n==== entry " +
                         s.id(s.first) +
                         " (text) ====\n"
                         "Plain line\n"
                         "bold and colour\n"
                         "a < b & c > \"d\"\n"
                         "---- see also ----\n"
                         "list <back>\n"
                         "nowhere\n"
                         "gone\n"
                         "\n==== entry " +
                         s.id(s.second) +
                         " (text) ====\n"
                         "second\n"
                         "\n==== entry " +
                         s.id(s.list) +
                         " (list) ====\n"
                         "To one & all\n"
                         "to two\n"
                         "dead end\n"
                         "\n==== unreadable offsets ====\n"
                         "0\n5\n100000\n99999999\n");
}

TEST(Export, HtmlLinksEscapesAndFormats) {
    const Sample s;
    TempDir dir;
    const std::string guide = dir.write("tips.ng", s.w.build());
    const auto r = dumpAs("html", guide);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    const std::string& page = r.out;
    expectSoundPage(page, guide);
    const std::string first = "#e" + s.id(s.first), second = "#e" + s.id(s.second),
                      list = "#e" + s.id(s.list);
    // The menu as contents, list lines, see-also and the previous and next links.
    for (const std::string& link : std::vector<std::string>{
             "<h2>Menu &lt;1&gt;</h2>",
             "<a href=\"" + list + "\">Start</a>",
             "<a href=\"" + first + "\">To one &amp; all</a>",
             "<a href=\"" + second + "\"><span class=\"u\">to two</span></a>",
             "<a href=\"" + list + "\">list &lt;back&gt;</a>",
             "<a href=\"" + second + "\">Next</a>",
             "<a href=\"" + first + "\">Previous</a>",
         })
        EXPECT_EQ(occurrences(page, link), 1u) << link;
    // Targets that are not entries are named but not linked.
    for (const char* text : {">Missing<", " nowhere", " gone", "\ndead end"})
        EXPECT_EQ(occurrences(page, text), 1u) << text;
    // The second entry's next leads to offset 5, so it must not produce another link.
    EXPECT_EQ(occurrences(page, "Next</a>"), 1u);
    // Everything from the guide is escaped.
    EXPECT_EQ(occurrences(page, "Tips &amp; &lt;tricks&gt; &quot;quoted&quot;"),
              2u); // title and heading
    EXPECT_EQ(occurrences(page, "By &lt;me&gt; &amp; &#39;co&#39;"), 1u);
    EXPECT_EQ(occurrences(page, "a &lt; b &amp; c &gt; &quot;d&quot;"), 1u);
    // Finding the escaped form does not rule out a raw copy elsewhere in the page, so the raw tags
    // are searched for too.
    EXPECT_EQ(page.find("<tricks>"), std::string::npos);
    EXPECT_EQ(page.find("<back>"), std::string::npos);
    // Formatting as classes, their colours in the page's style sheet.
    EXPECT_EQ(
        occurrences(page, "<span class=\"b\">bold</span> and <span class=\"c1e\">colour</span>"),
        1u);
    // The sheet holds every class a page can use, whichever this one does: the two flags, each
    // attribute plainly and reversed, and reverse alone, each colour class with one colour.
    const auto rules = classRules(page);
    // ".b" and ".u", 256 attributes in two forms each, and ".r": 515 classes.
    EXPECT_EQ(rules.size(), 2u + 256u * 2u + 1u);
    for (int attribute = 0; attribute < 256; ++attribute) {
        // The name needs five bytes with its terminator. Two lowercase hex digits are always
        // written, so 7 gives ".c07" and 255 gives ".cff".
        char name[8];
        std::snprintf(name, sizeof name, ".c%02x", attribute);
        for (const std::string& colourClass : {std::string(name), std::string(name) + "-r"}) {
            ASSERT_TRUE(rules.count(colourClass)) << colourClass;
            EXPECT_EQ(rules.at(colourClass).count("color"), 1u) << colourClass;
        }
    }
    // Declarations are compared as whole maps, so ".c0e" and ".c07" also fail if they gain a
    // background. The "-r" form of ".c1e" swaps its two colours.
    const std::pair<const char*, Declarations> shown[] = {
        {".b", {{"font-weight", "bold"}}},
        {".u", {{"text-decoration", "underline"}}},
        {".c1e", {{"color", "#ffff55"}, {"background", "#0000aa"}}}, // painted background
        {".c1e-r", {{"color", "#0000aa"}, {"background", "#ffff55"}}},
        {".c0e", {{"color", "#7a7a29"}}}, // on the page's white: made darker
        {".c0e-r", {{"color", "#ffffff"}, {"background", "#7a7a29"}}},
        {".c07", {{"color", "#000000"}}}, // the DOS default: the page's text
        {".r", {{"color", "#ffffff"}, {"background", "#000000"}}},
    };
    // A missing class is compared as an empty set, which fails with its name instead of throwing
    // from at().
    for (const auto& [name, declarations] : shown)
        EXPECT_EQ(rules.count(name) ? rules.at(name) : Declarations(), declarations) << name;
    EXPECT_EQ(page.find("http"), std::string::npos) << "the page needs nothing from outside";
}

// Every page holds the stored sheet: it must be the one the colours make.
TEST(Export, StoredStyleSheetIsTheOneMade) {
    const std::string made = makeStyleClassRules();
    EXPECT_EQ(std::string(kStyleClassRules), made)
        << "tools/quillo-dump/style_class_rules.cpp should hold:\n"
        << made;
}

// Damage of every sort: the exports still run, and the page stays sound.
TEST(Export, DamagedGuides) {
    const Sample s;
    const auto whole = s.w.build();
    TempDir dir;
    std::vector<std::vector<std::uint8_t>> damaged;
    // Each copy loses its last 1 to 120 bytes. The sample must stay longer than the largest cut,
    // or the unsigned subtraction wraps.
    for (const std::size_t cut : {1u, 7u, 30u, 60u, 120u})
        damaged.emplace_back(whole.begin(),
                             whole.begin() + static_cast<std::ptrdiff_t>(whole.size() - cut));
    // Here the file is complete but its records lie: a three-line text claims a body of 30000 and
    // a three-item list claims 900 lines.
    Sample longBody;
    longBody.w.entry(longBody.first).bodyLength = 30000;
    longBody.w.entry(longBody.list).lineCount = 900;
    damaged.push_back(longBody.w.build());
    Sample intoRecord; // links into the middle of records and at the header
    // The offset is taken from the untouched sample, built by the same constructor; adding 3 lands
    // inside the first entry's record instead of at its start.
    intoRecord.w.entry(intoRecord.list).items[2].target = Target::at(s.w.offsetOf(s.first) + 3);
    intoRecord.w.entry(intoRecord.second).prev = Target::at(kFirstRecord);
    damaged.push_back(intoRecord.w.build());
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE("damaged guide " + std::to_string(i));
        const std::string guide = dir.write("damaged" + std::to_string(i) + ".ng", damaged[i]);
        const auto text = dumpAs("text", guide);
        EXPECT_EQ(text.exitCode, 0) << text.err;
        // No fixed count would suit every kind of damage, so the dump must show exactly as many
        // entries as the reader reaches in the same file.
        EXPECT_EQ(occurrences(text.out, "\n==== entry "), reachedIds(guide).size());
        const auto html = dumpAs("html", guide);
        EXPECT_EQ(html.exitCode, 0) << html.err;
        expectSoundPage(html.out, guide);
    }
}

TEST(Export, FormatOption) {
    const Sample s;
    TempDir dir;
    const std::string guide = dir.write("tips.ng", s.w.build());
    // The run without an option is the reference: JSON is the default, and both spellings of the
    // option must match it.
    const auto json = runProcess(QUILLO_DUMP, {guide});
    EXPECT_EQ(runProcess(QUILLO_DUMP, {"--format", "json", guide}).out, json.out);
    EXPECT_EQ(runProcess(QUILLO_DUMP, {"--format=json", guide}).out, json.out);
    EXPECT_EQ(runProcess(QUILLO_DUMP, {"--format=text", guide}).out, dumpAs("text", guide).out);
    EXPECT_EQ(runProcess(QUILLO_DUMP, {guide, "--format=html"}).out, dumpAs("html", guide).out);
    // Among these, "--format" directly before the guide takes the path as its value, "--formats"
    // must not pass as a longer spelling, format names are case-sensitive, and HTML accepts a
    // single guide only.
    const std::vector<std::vector<std::string>> bad = {
        {"--format", "xml", guide},
        {"--format", guide},
        {"--format="},
        {"--format=", guide},
        {"--formats=html", guide},
        {"-x", guide},
        {"--format", "HTML", guide},
        {"--format=html", guide, guide},
    };
    const std::string tryHelp =
        "Usage: quillo-dump [OPTIONS] GUIDE...\nTry 'quillo-dump --help' for more information.\n";
    for (const auto& args : bad) {
        const auto r = runProcess(QUILLO_DUMP, args);
        EXPECT_EQ(r.exitCode, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        // What is wrong, then how to ask for help.
        EXPECT_EQ(r.err.rfind("quillo-dump: ", 0), 0u) << r.err;
        EXPECT_TRUE(r.err.ends_with(tryHelp)) << r.err;
    }
}

TEST(Export, EveryRealGuide) {
    namespace fs = std::filesystem;
    const std::vector<fs::path> guides = realGuides();
    if (guides.empty())
        GTEST_SKIP() << "no guides in " << QUILLO_SHARED_GUIDES << ": real-guide export skipped";
    for (const auto& g : guides) {
        SCOPED_TRACE(g.filename().string());
        const auto reached = reachedIds(g.string());
        const auto text = dumpAs("text", g.string());
        EXPECT_EQ(text.exitCode, 0) << text.err;
        EXPECT_EQ(occurrences(text.out, "\n==== entry "), reached.size());
        // Lines must end in bare line feeds, with no carriage return left anywhere in the dump.
        EXPECT_EQ(text.out.find('\r'), std::string::npos);
        const auto html = dumpAs("html", g.string());
        EXPECT_EQ(html.exitCode, 0) << html.err;
        expectSoundPage(html.out, g.string());
    }
}

TEST(HtmlCheck, TellsSoundPagesFromNot) {
    const std::string head =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n"
        "<style>\n.b { font-weight: bold }\n</style>\n</head>\n";
    // Good and bad bodies share the same frame, so for most bad pages the body alone can be the
    // cause of rejection.
    const auto page = [&](const std::string& body) {
        return head + "<body>\n" + body + "</body>\n</html>\n";
    };
    const HtmlReport good =
        checkHtml(page("<p id=\"a\">x &amp; &lt;y&gt; &#39;</p><a href=\"#a\">\u00e9</a>\n"));
    EXPECT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.ids, std::vector<std::string>{"a"});
    EXPECT_EQ(good.hrefs, std::vector<std::string>{"#a"});
    // The checker is stricter than HTML itself: a bare ">" in text and single-quoted attributes
    // are legal there but refused here. The lone \xC3 is a UTF-8 lead byte with no continuation,
    // unlike the complete é in the good page. The last two cases are a page without its required
    // parts and one with markup after its end.
    const std::string bad[] = {
        page("<p>a < b</p>"),
        page("<p>a > b</p>"),
        page("<p>a & b</p>"),
        page("<p>&bogus;</p>"),
        page("<p title=\"a\"b\">x</p>"),
        page("<p title='a'>x</p>"),
        page("<p><b>x</p></b>"),
        page("<p>open"),
        page("<a href=\"#x\"><a href=\"#y\">nested</a></a>"),
        page("bad \xC3 byte"),
        "<html></html>",
        page("") + "<html></html>",
    };
    for (const std::string& p : bad)
        EXPECT_FALSE(checkHtml(p).ok()) << p;
}

} // namespace
} // namespace quillo::testing
