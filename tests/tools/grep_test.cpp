// quillo-grep as a user runs it: its lines, JSON, counts, names, messages and exit statuses.
#include "guide-writer/guide_writer.h"
#include "guide/oem.h"
#include "support/code_page_text.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace quillo::testing {
namespace {

// A folder with two guides (one in a subfolder, named as no guide is) and a file that is none.
struct GrepFolder {
    // root is initialised from dir, so dir has to come first.
    TempDir dir;
    std::string root = dir.path("lib");
    // The first two lie under root; notGuide lies beside it, so a search of root does not meet it
    // and a test that wants it names it.
    std::string first, second, notGuide;
    // Offsets of the entries within their guides, known once the constructor has written them;
    // they stand in the expected output after the file's name.
    std::int32_t list = 0, text = 0, other = 0;

    GrepFolder() {
        // Creates root as well as the folder below it.
        std::filesystem::create_directories(root + "/sub");
        GuideWriter a;
        a.title = "Alpha";
        // The ^B and ^N are markup and not part of the searched text: the line is printed as
        // "intxx" and fits "^[a-z]+$".
        const int t = a.addLong({"Call INT 21h here", "int^Bxx^N", "nothing"});
        // The text is added before the list because the list's first item needs the text's number
        // to link to it.
        const int l = a.addShort({{"INT 10h", Target::to(t)}, {"quote \"q\"", {}}});
        // The text can be reached from the menu and from the list's "INT 10h". The expected
        // outputs place it at "Interrupts » Text", the menu's second item, which is 1 counted from
        // zero.
        a.entry(t).menuItem = 1;
        a.addMenu({"&Interrupts", {{"List", Target::to(l)}, {"Text", Target::to(t)}}, {}, {}});
        first = root + "/a.ng";
        a.save(first);
        // Taken after the save and by the numbers that addShort and addLong gave. The expected
        // outputs have the list before the text, as in the menu, although the text was added
        // first.
        list = a.offsetOf(l);
        text = a.offsetOf(t);
        GuideWriter b;
        b.title = "Beta";
        const int o = b.addShort({{"print", {}}});
        b.addMenu({"M", {{"P", Target::to(o)}}, {}, {}});
        second = root + "/sub/beta.dat";
        b.save(second);
        other = b.offsetOf(o);
        notGuide = dir.path("readme.txt");
        writeFile(notGuide, {'h', 'e', 'l', 'l', 'o', '!', '!', '!'});
    }
};

ProcessResult grep(const std::vector<std::string>& args) {
    return runProcess(QUILLO_GREP, args);
}

// Fixes the whole default form: path, offset, place and text, with guides and entries in a set
// order. The menu's title "&Interrupts" would fit -i "int" too, yet no line is expected for it:
// the hits are lines of entries.
TEST(Grep, PrintsFileOffsetWhereAndLine) {
    GrepFolder f;
    const auto r = grep({"-i", "int", f.root});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // The place is the guide's title, the menu and the menu's item; the & in the menu's title is
    // not printed.
    const std::string l = f.first + ":" + std::to_string(f.list) + ":Alpha » Interrupts » List: ";
    const std::string t = f.first + ":" + std::to_string(f.text) + ":Alpha » Interrupts » Text: ";
    const std::string o = f.second + ":" + std::to_string(f.other) + ":Beta » M » P: ";
    EXPECT_EQ(r.out, l + "INT 10h\n" + t + "Call INT 21h here\n" + t + "intxx\n" + o + "print\n");
}

struct GrepCase {
    const char* name;
    // Given before the folder's path, which the test appends, so a row can end with its pattern.
    std::vector<std::string> options;
    int exitCode;
    // what standard output holds, with FIRST, SECOND, LIST, TEXT, OTHER for the folder's parts
    std::string out;
};

void PrintTo(const GrepCase& c, std::ostream* os) {
    *os << c.name;
}

class GrepRuns : public ::testing::TestWithParam<GrepCase> {};

// Puts the folder's real paths and offsets into a row's expected text. The words are in capitals
// and the search minds case, so "List" and "Text" in the printed places are left alone.
std::string filled(std::string s, const GrepFolder& f) {
    const std::pair<std::string, std::string> parts[] = {{"FIRST", f.first},
                                                         {"SECOND", f.second},
                                                         {"LIST", std::to_string(f.list)},
                                                         {"TEXT", std::to_string(f.text)},
                                                         {"OTHER", std::to_string(f.other)}};
    // Each search starts behind the value just put in, so a path that held one of the words would
    // not be expanded over and over.
    for (const auto& [name, value] : parts)
        for (auto at = s.find(name); at != std::string::npos; at = s.find(name, at + value.size()))
            s.replace(at, name.size(), value);
    return s;
}

// Builds a new folder for the row, so paths and offsets are filled in at run time. Output is
// compared in full; standard error is shown if the status is wrong but is not itself compared.
TEST_P(GrepRuns, PrintsAndEndsAsAsked) {
    const GrepCase& c = GetParam();
    GrepFolder f;
    std::vector<std::string> args = c.options;
    args.push_back(f.root);
    const auto r = grep(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out, filled(c.out, f));
}

// With -iw "int", "intxx" and "print" drop out because letters adjoin the match. Counts of 0 are
// printed, yet the status is 1. After "--" the "-x" is a pattern that finds nothing, not an
// option. JSON escapes the quotes in the text, but positions count the plain text: in quote "q"
// the lone q is at [7,8], and -w passes over the q of "quote".
INSTANTIATE_TEST_SUITE_P(
    Table, GrepRuns,
    ::testing::Values(
        GrepCase{"case_by_default",
                 {"int"},
                 0,
                 "FIRST:TEXT:Alpha » Interrupts » Text: intxx\n"
                 "SECOND:OTHER:Beta » M » P: print\n"},
        GrepCase{"whole_words",
                 {"-iw", "int"},
                 0,
                 "FIRST:LIST:Alpha » Interrupts » List: INT 10h\n"
                 "FIRST:TEXT:Alpha » Interrupts » Text: Call INT 21h here\n"},
        GrepCase{"regex",
                 {"-E", "^[a-z]+$"},
                 0,
                 "FIRST:TEXT:Alpha » Interrupts » Text: intxx\n"
                 "FIRST:TEXT:Alpha » Interrupts » Text: nothing\n"
                 "SECOND:OTHER:Beta » M » P: print\n"},
        GrepCase{"lists_only",
                 {"--lists-only", "-i", "int"},
                 0,
                 "FIRST:LIST:Alpha » Interrupts » List: INT 10h\n"
                 "SECOND:OTHER:Beta » M » P: print\n"},
        GrepCase{"files_with_hits", {"-l", "INT"}, 0, "FIRST\n"},
        GrepCase{"counts", {"-c", "-i", "int"}, 0, "FIRST:3\nSECOND:1\n"},
        GrepCase{"counts_when_nothing", {"-c", "absent"}, 1, "FIRST:0\nSECOND:0\n"},
        GrepCase{"nothing_found", {"absent"}, 1, ""},
        GrepCase{"pattern_after_dashes", {"--", "-x"}, 1, ""},
        GrepCase{"json",
                 {"--json", "-w", "q"},
                 0,
                 "{\"file\":\"FIRST\",\"offset\":LIST,\"kind\":\"list\",\"line\":2,"
                 "\"where\":\"Alpha » Interrupts » List\",\"text\":\"quote \\\"q\\\"\","
                 "\"match\":[7,8],\"matches\":[[7,8]],\"byte_matches\":[[7,8]]}\n"},
        GrepCase{"json_of_a_text",
                 {"--json", "21h"},
                 0,
                 "{\"file\":\"FIRST\",\"offset\":TEXT,\"kind\":\"text\",\"line\":1,"
                 "\"where\":\"Alpha » Interrupts » Text\",\"text\":\"Call INT 21h here\","
                 "\"match\":[9,12],\"matches\":[[9,12]],\"byte_matches\":[[9,12]]}\n"},
        GrepCase{"colour",
                 {"--color=always", "21h"},
                 0,
                 "\x1b[35mFIRST\x1b[m\x1b[36m:\x1b[m\x1b[32mTEXT\x1b[m\x1b[36m:\x1b[m"
                 "Alpha » Interrupts » Text\x1b[36m:\x1b[m Call INT \x1b[01;31m21h\x1b[m here\n"},
        GrepCase{"no_colour_off_a_terminal", {"--color=auto", "-l", "21h"}, 0, "FIRST\n"},
        GrepCase{"code_page", {"--code-page", "866", "-c", "print"}, 0, "FIRST:0\nSECOND:1\n"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Grep, PathThatIsNoGuideIsReportedAndTheOthersSearched) {
    GrepFolder f;
    // The two bad paths come before the good one, so the hit below shows that the search went on
    // after both.
    const auto r = grep({"print", f.notGuide, f.root + "/missing.ng", f.second});
    // An error outweighs a hit: the status is 2 although a line was printed.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, f.second + ":" + std::to_string(f.other) + ":Beta » M » P: print\n");
    EXPECT_NE(r.err.find(f.notGuide + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(f.root + "/missing.ng: "), std::string::npos) << r.err;
}

TEST(Grep, ErrorsEndWithTwo) {
    GrepFolder f;
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The texts are only the start of standard error, so the usage lines that may follow are not
    // repeated here. -q does not silence a wrong option.
    const Case cases[] = {
        {{"-E", "a(", f.root},
         "quillo-grep: invalid pattern: missing closing parenthesis at offset 2\n"},
        {{}, "Usage: quillo-grep"},
        {{"--code-page", "999", "x", f.root}, "quillo-grep: invalid argument '999'"},
        {{"--color=sometimes", "x", f.root}, "quillo-grep: invalid argument 'sometimes'"},
        {{"-q", "-k", "x", f.root}, "quillo-grep: invalid option -- 'k'"},
    };
    for (const auto& c : cases) {
        const auto r = grep(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.err;
        // Errors go to standard error alone, so a script that reads the output gets nothing to
        // mistake for a hit.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
}

// Without a path the folders of the viewer's library are searched, as its settings list them.
TEST(Grep, WithoutAPathSearchesTheLibrary) {
    GrepFolder f;
    // A settings folder of the test's own keeps the result apart from the library of whoever runs
    // the tests.
    TempDir config;
    std::filesystem::create_directories(config.path("quillo"));
    // One numbered key for a folder of the library; root is listed without its subfolder, yet the
    // guide in "sub" is expected below too.
    const std::string ini = "[Library]\nFolder1=" + f.root + "\n";
    config.write("quillo/QUILLO.INI", std::vector<std::uint8_t>(ini.begin(), ini.end()));
    // Run through env so that the variable is set for the child process and the test's own
    // environment stays as it was.
    const auto r = runProcess(
        "/usr/bin/env", {"XDG_CONFIG_HOME=" + config.path(""), QUILLO_GREP, "-c", "-i", "int"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, f.first + ":3\n" + f.second + ":1\n");
    TempDir empty;
    // With no settings there is nothing to search, which counts as an error and not as "nothing
    // found", so the status is 2 and not 1.
    const auto none =
        runProcess("/usr/bin/env", {"XDG_CONFIG_HOME=" + empty.path(""), QUILLO_GREP, "int"});
    EXPECT_EQ(none.exitCode, 2);
    // Reading the settings writes nothing.
    EXPECT_TRUE(std::filesystem::is_empty(empty.path(""))) << empty.path("");
    // rfind with position 0 can match at the start alone, so this checks how the message begins
    // and leaves the rest of it open.
    EXPECT_EQ(
        none.err.rfind("quillo-grep: no PATH given, and the guide library has no folders\n", 0), 0U)
        << none.err;
}

// A folder of guides in three code pages: by default each guide is read in the code page its
// texts are guessed to be in, so that each word is found in its own guide and printed as
// written; read all in 437, none is found.
TEST(Grep, ReadsEachGuideOfAFolderInItsOwnCodePage) {
    TempDir dir;
    const std::string folder = dir.path("lib");
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    // Each file is named after its code page, and paths keeps the order of kThreeCodePages, so
    // paths[i] belongs to entry i in the loop below.
    for (const ForeignGuide& guide : kThreeCodePages)
        paths.push_back(
            dir.write("lib/" + std::to_string(guide.codePage) + ".ng",
                      guideInCodePage(guide.codePage, "Guide", {std::u16string(guide.sentence)})));
    for (std::size_t i = 0; i < kThreeCodePages.size(); ++i) {
        // The pattern is given in UTF-8 whatever the guide's code page, and the printed line is
        // expected in UTF-8 too.
        const std::string word = toUtf8(kThreeCodePages[i].word);
        const std::string line = toUtf8(kThreeCodePages[i].sentence);
        // No option, "--code-page auto" and "--code-page=auto" have to give the same result: the
        // first shows that auto is the default, the others that both spellings are taken.
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{}, std::vector<std::string>{"--code-page", "auto"},
              std::vector<std::string>{"--code-page=auto"}}) {
            std::vector<std::string> args = options;
            args.insert(args.end(), {"-l", word, folder});
            const auto listed = grep(args);
            EXPECT_EQ(listed.exitCode, 0) << word;
            // Exactly one path: the word is found in its own guide and in neither of the other
            // two.
            EXPECT_EQ(listed.out, paths[i] + "\n");
        }
        const auto printed = grep({word, paths[i]});
        EXPECT_NE(printed.out.find(": " + line + "\n"), std::string::npos) << printed.out;
        // Status 1 and not 2: the search in the wrong code page runs without an error and finds
        // nothing.
        EXPECT_EQ(grep({"--code-page", "437", "-l", word, folder}).exitCode, 1) << word;
    }
}

// A pattern that every code page stores alike (ASCII) is looked for before any guess: a guide
// that holds it is still read in its own code page, and with -v a guide that holds no match
// prints every line in it.
TEST(Grep, GuessesTheCodePageOfEachGuideThatPrintsALine) {
    TempDir dir;
    const std::string folder = dir.path("lib");
    std::filesystem::create_directories(folder);
    std::vector<std::string> lines;
    for (const ForeignGuide& guide : kThreeCodePages) {
        // The ASCII word is added to a sentence in the guide's own alphabet, so finding "DOS" says
        // nothing about the code page; the sentence printed with it does.
        const std::u16string sentence = std::u16string(guide.sentence) + u" DOS";
        dir.write("lib/" + std::to_string(guide.codePage) + ".ng",
                  guideInCodePage(guide.codePage, "Guide", {sentence}));
        lines.push_back(toUtf8(sentence));
    }
    // Plain, any case and whole word each find "DOS" in all three guides; -v with a text that none
    // holds selects all their lines. Each of the four runs has to print all three sentences as
    // written.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"DOS", folder}, std::vector<std::string>{"-i", "dos", folder},
          std::vector<std::string>{"-w", "DOS", folder},
          std::vector<std::string>{"-v", "quillo-absent-text", folder}}) {
        const auto found = grep(args);
        EXPECT_EQ(found.exitCode, 0) << args.front();
        for (const std::string& line : lines)
            EXPECT_NE(found.out.find(": " + line + "\n"), std::string::npos) << args.front() << "\n"
                                                                             << found.out;
    }
    // Counted, each guide is named with none.
    const auto counted = grep({"-c", "quillo-absent-text", folder});
    // Nothing was counted in any guide, so the status is 1 although three lines are printed.
    EXPECT_EQ(counted.exitCode, 1);
    std::istringstream names(counted.out);
    int guides = 0;
    // Counts the lines in the loop's step and checks that each is a guide of the folder with 0
    // behind it; the total after the loop catches a guide left out.
    for (std::string name; std::getline(names, name); ++guides)
        EXPECT_TRUE(name.starts_with(folder) && name.ends_with(".ng:0")) << name;
    EXPECT_EQ(guides, 3) << counted.out;
}

TEST(Grep, HelpAndVersion) {
    const auto help = grep({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Help that was asked for goes to standard output with status 0 and starts with a small
    // "usage:"; after an error the capitalised "Usage:" goes to standard error.
    EXPECT_EQ(help.out.rfind("usage: quillo-grep [OPTIONS] PATTERN [PATH...]\n", 0), 0U);
    // "--he" is long enough to mean --help alone, as long options may be shortened.
    EXPECT_EQ(grep({"--he"}).out, help.out);
    // -h is grep's: no file names.
    EXPECT_NE(grep({"-h"}).out, help.out);
    const auto version = grep({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Checks the name in front and leaves the version's number open, so a new release does not
    // break the test.
    EXPECT_EQ(version.out.rfind("quillo-grep ", 0), 0U);
}

} // namespace
} // namespace quillo::testing
