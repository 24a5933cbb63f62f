// quillo-dump as a converter: several guides in one run, one document each (JSON Lines too), an
// output file that is never one of the guides, its version, and statuses and messages as
// quillo-grep's.
#include "guide-writer/guide_writer.h"
#include "support/json_check.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace quillo::testing {
namespace {

ProcessResult dumpWith(const std::vector<std::string>& args) {
    return runProcess(QUILLO_DUMP, args);
}

// Two guides with one text and one menu each, alike but for the word "one" or "two" in title and
// text, so that output shows which guide it came from. The folder is declared before the paths
// because members are initialized in that order and the paths are built from it.
struct TwoGuides {
    TempDir dir;
    std::string first = dir.path("first.ng");
    std::string second = dir.path("second.ng");
    TwoGuides() {
        // The first element spells out std::pair to give the list its element type; the second can
        // then do with braces.
        for (const auto& [path, word] : {std::pair{first, "one"}, {second, "two"}}) {
            GuideWriter w;
            w.title = word;
            w.addLong({std::string("the word ") + word});
            w.addMenu({"M", {{"I", Target::to(0)}}, {}, {}});
            EXPECT_TRUE(w.save(path));
        }
    }
};

std::string contents(const std::string& path) {
    // Binary mode keeps line ends as they were written, so that files and output compare byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each guide's document is the one a run of that guide alone prints, in the order given.
TEST(DumpCommandLine, SeveralGuidesGiveOneDocumentEach) {
    TwoGuides g;
    for (const char* format : {"json", "text", "jsonl"}) {
        const auto one = dumpWith({"--format", format, g.first});
        const auto two = dumpWith({"--format", format, g.second});
        const auto both = dumpWith({"--format", format, g.first, g.second});
        EXPECT_EQ(both.exitCode, 0) << format << both.err;
        EXPECT_EQ(both.out, one.out + two.out) << format;
    }
    // JSON Lines: one line a guide, each a JSON document whose keys are the JSON dump's.
    const auto lines = dumpWith({"--format=jsonl", g.first, g.second});
    std::istringstream in(lines.out);
    std::vector<std::string> documents;
    for (std::string line; std::getline(in, line);)
        documents.push_back(line);
    // An assertion that stops the test, because the first two documents are indexed below.
    ASSERT_EQ(documents.size(), 2U) << lines.out;
    for (const auto& d : documents)
        EXPECT_TRUE(isJson(d)) << d;
    EXPECT_NE(documents[0].find("\"title\": \"one\""), std::string::npos);
    EXPECT_NE(documents[1].find("\"title\": \"two\""), std::string::npos);
    // The same document as the indented one, without its line ends and indents.
    std::string indented = dumpWith({g.first}).out;
    std::string flat;
    // Each line end goes together with the spaces that follow it, so a brace, a line end, two
    // spaces and a key become the brace and the key. Line ends within JSON strings are written as
    // escapes and stay. The last line end goes too, as getline dropped the one of the JSON line.
    for (std::size_t i = 0; i < indented.size(); ++i) {
        if (indented[i] != '\n') {
            flat += indented[i];
            continue;
        }
        while (i + 1 < indented.size() && indented[i + 1] == ' ')
            ++i;
    }
    EXPECT_EQ(documents[0], flat);
}

TEST(DumpCommandLine, WritesTheOutputFileAndNeverAGuide) {
    TwoGuides g;
    const std::string out = g.dir.path("out.txt");
    const auto r = dumpWith({"-o", out, "--format", "text", g.first, g.second});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(contents(out), dumpWith({"--format", "text", g.first, g.second}).out);
    const std::string before = contents(g.second);
    // The output is named once by -o with another guide read first, and once by --output= as the
    // only guide.
    for (const auto& args : {std::vector<std::string>{"-o", g.second, g.first, g.second},
                             {"--output=" + g.second, g.second}}) {
        const auto refused = dumpWith(args);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.err, "quillo-dump: " + g.second +
                                   ": is one of the guides read; it is not written over\n");
        // Opening a file for output would already empty it, so unchanged bytes show that the
        // refusal comes before the opening.
        EXPECT_EQ(contents(g.second), before);
    }
    // The folder in the path does not exist. An output that cannot be opened gives 2, where a
    // guide that cannot be read gives 1.
    const auto noFolder = dumpWith({"-o", g.dir.path("no/such/out"), g.first});
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_EQ(noFolder.err,
              "quillo-dump: " + g.dir.path("no/such/out") + ": No such file or directory\n");
}

// 0 when all was printed, 1 when a guide could not be read (the others still are), 2 for a
// command line that is not understood; every message starts with the program's name.
TEST(DumpCommandLine, StatusesAndMessages) {
    TwoGuides g;
    const std::string missing = g.dir.path("nosuch.ng");
    // The two lines that end each message about a command line that is not understood; messages
    // about guides go without them.
    const std::string tryHelp =
        "Usage: quillo-dump [OPTIONS] GUIDE...\nTry 'quillo-dump --help' for more information.\n";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
        bool printed; // something on standard output
    };
    const Case cases[] = {
        {{g.first, g.second}, 0, "", true},
        {{missing, g.first}, 1, "quillo-dump: " + missing + ": does not exist\n", true},
        {{missing}, 1, "quillo-dump: " + missing + ": does not exist\n", false},
        {{}, 2, "quillo-dump: no GUIDE given\n" + tryHelp, false},
        {{"-k", g.first}, 2, "quillo-dump: invalid option -- 'k'\n" + tryHelp, false},
        {{"--frob", g.first}, 2, "quillo-dump: unrecognized option '--frob'\n" + tryHelp, false},
        {{"--format"}, 2, "quillo-dump: option '--format' requires an argument\n" + tryHelp, false},
        {{"--format=xml", g.first},
         2,
         "quillo-dump: invalid argument 'xml' for '--format'\nValid arguments are: 'json', "
         "'jsonl', 'text', 'html'\n" +
             tryHelp,
         false},
        {{"--format=html", g.first, g.second},
         2,
         "quillo-dump: --format html prints one guide, not 2\n" + tryHelp,
         false},
        {{"--form=text", g.first}, 0, "", true}, // abbreviated, as getopt_long takes it
        {{"--version"}, 0, "", true},
        {{"-V"}, 0, "", true},
    };
    for (const auto& c : cases) {
        const auto r = dumpWith(c.args);
        // An empty command line has no first argument to be named by.
        const std::string label = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(r.exitCode, c.exitCode) << label;
        // The whole of standard error is compared, so a successful run must leave it empty.
        EXPECT_EQ(r.err, c.err) << label;
        EXPECT_EQ(!r.out.empty(), c.printed) << label;
    }
    // Searching backwards from position 0 can match only at the start, so this tests a prefix
    // without fixing the version that follows.
    EXPECT_EQ(dumpWith({"--version"}).out.rfind("quillo-dump ", 0), 0U);
}

#ifndef _WIN32
// /dev/full can be opened like any device, but each write to it fails for lack of space. The cases
// cover the guide in several formats, an output file named by -o, and the help and version texts,
// which must report a failed write too.
TEST(DumpCommandLine, WriteErrorsAreReported) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    TwoGuides g;
    for (const auto& args : {std::vector<std::string>{g.first},
                             {"--format", "text", g.first},
                             {"--format", "html", g.first},
                             {"-o", "/dev/full", g.first},
                             {"--help"},
                             {"--version"}}) {
        // With sh -c the first argument after the script becomes $0, here the dump's path, and the
        // rest become $@, so no argument needs quoting. Only standard output is redirected;
        // standard error still reaches the pipe. exec puts the dump in the shell's place, so the
        // status read is the dump's own.
        std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" >/dev/full", QUILLO_DUMP};
        shell.insert(shell.end(), args.begin(), args.end());
        const auto r = runProcess("/bin/sh", shell);
        EXPECT_EQ(r.exitCode, 2) << args.front();
        EXPECT_EQ(r.err, "quillo-dump: write error: No space left on device\n") << args.front();
    }
}
#endif

} // namespace
} // namespace quillo::testing
