// quillo-grep's options against GNU grep's: the lines of one text entry searched by quillo-grep,
// and the same lines as a text file searched by grep, give the same lines in the same order.
// Then its exit statuses and messages, as grep's are.
#include "guide-writer/guide_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

namespace quillo::testing {
namespace {

// Runs quillo-grep as a child process and compares what it prints with GNU grep's output or with
// fixed text. Fixture writes the sixteen lines below twice, as the one text entry of a guide and
// as a plain file. The option table and the context test give both programs the same options, and
// asGrepPrints strips offset and place so that the outputs can be compared. The other tests run
// without grep and hold their own expected statuses, messages and output. Many of those quote line
// numbers, counts and columns of these lines, so moving or rewording one changes results further
// down.
const std::vector<std::string> kLines = {"alpha beta", "Alpha Beta gamma",
                                         "int 21h",    "INT 10h call",
                                         "print int",  "alphabet",
                                         "",           "the end",
                                         "int",        "x int y",
                                         "zzz a.b",    "a+b and ab",
                                         "interrupts", "gamma",
                                         "beta",       "last int 21h"};

// The three paths are initialised from dir, so dir has to stay the first member; being first, it
// is also destroyed last.
struct Fixture {
    TempDir dir;
    std::string guide = dir.path("g.ng");
    std::string text = dir.path("g.txt");
    std::string patterns = dir.path("patterns");
    // Google Test's ASSERT macros return from the function they stand in and cannot be used in a
    // constructor, so a failed save is recorded with EXPECT and construction goes on.
    Fixture() {
        GuideWriter w;
        w.title = "G";
        const int t = w.addLong(kLines);
        // Title G, menu M and item T make up the place "G » M » T" printed before a line.
        // asGrepPrints and the expected outputs below spell it out, so the names change together
        // with them.
        w.addMenu({"M", {{"T", Target::to(t)}}, {}, {}});
        EXPECT_TRUE(w.save(guide));
        std::string all;
        // The last line gets its newline too, and the empty seventh line becomes two newlines in a
        // row, so grep counts the same sixteen lines.
        for (const auto& line : kLines)
            all += line + "\n";
        dir.write("g.txt", std::vector<std::uint8_t>(all.begin(), all.end()));
        const std::string p = "beta\nint 2\n";
        dir.write("patterns", std::vector<std::uint8_t>(p.begin(), p.end()));
    }
};

// quillo-grep's lines as grep prints those of one file: the offset and the place taken out.
std::string asGrepPrints(const std::string& out) {
    // Group 1 is the separator after the offset, ':' on a selected line and '-' on a context line;
    // group 2 is the line number, there with -n alone; group 3 is the text. "<offset>-14-G » M »
    // T- gamma" thus becomes "14-gamma", and without -n just "gamma".
    static const std::regex place(R"(^\d+([:-])(?:(\d+)[:-])?G » M » T[:-] (.*)$)");
    std::istringstream in(out);
    std::string result;
    for (std::string line; std::getline(in, line);) {
        // The match refers to characters inside line, so the replacement is built in full before
        // it is assigned to line.
        std::smatch m;
        // The "--" between context groups stays as it is, and so does whatever the pattern does
        // not fit, such as the bare number that -c prints.
        if (line != "--" && std::regex_match(line, m, place))
            line = (m[2].matched ? m[2].str() + m[1].str() : "") + m[3].str();
        // getline drops the newline, so it is put back here; empty output gives an empty result,
        // as -q and a pattern without a match need.
        result += line + "\n";
    }
    return result;
}

// Gives the first of the two paths that can be executed, or null, on which the comparing tests
// skip themselves instead of failing.
const char* gnuGrep() {
    for (const char* path : {"/usr/bin/grep", "/bin/grep"})
        if (::access(path, X_OK) == 0) return path;
    return nullptr;
}

// The name becomes the last part of the test's name, so it has to be unique in the table and made
// of letters, digits and underscores.
struct OptionCase {
    const char* name;
    std::vector<std::string> options; // given to both; PATTERNS stands for the patterns' file
};

// Google Test finds this by its name and the argument's namespace and shows the case by name in
// failures, where it would otherwise dump the struct's bytes.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

class GrepAsGnuGrep : public ::testing::TestWithParam<OptionCase> {};

// Runs both programs with the options of one table row and compares status and output. Rows need
// no expected text, since grep supplies it.
TEST_P(GrepAsGnuGrep, SelectsTheSameLinesInTheSameOrder) {
    const char* gnu = gnuGrep();
    if (!gnu) GTEST_SKIP() << "GNU grep is not installed: nothing to compare with";
    Fixture f;
    std::vector<std::string> options = GetParam().options;
    // The patterns' file lies in this run's own folder, so its path is unknown when the table is
    // built. It is filled in before the options are copied, so that both programs read the same
    // file.
    for (auto& option : options)
        if (option == "PATTERNS") option = f.patterns;
    std::vector<std::string> ours = options, theirs = options;
    // quillo-grep names the file even for a single guide, which grep does not. With -h a line
    // starts with its offset, as asGrepPrints expects.
    ours.insert(ours.begin(), "-h");
    ours.push_back(f.guide);
    theirs.push_back(f.text);
    // grep's own regular expressions are PCRE2's with -P, as quillo-grep's are; grep's -P takes
    // one pattern only, and several are kept to what its -E reads alike.
    if (std::find(theirs.begin(), theirs.end(), "-e") == theirs.end())
        for (auto& option : theirs)
            if (option == "-E") option = "-P";
    const auto expected = runProcess(gnu, theirs);
    const auto r = runProcess(QUILLO_GREP, ours);
    // The status tells apart rows that print nothing in either program, such as "quiet" and
    // "quiet_nothing".
    EXPECT_EQ(r.exitCode, expected.exitCode) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(asGrepPrints(r.out), expected.out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GrepAsGnuGrep,
    ::testing::Values(
        OptionCase{"fixed", {"int"}}, OptionCase{"ignore_case", {"-i", "alpha"}},
        OptionCase{"words", {"-w", "int"}}, OptionCase{"words_any_case", {"-iw", "int"}},
        OptionCase{"whole_lines", {"-x", "int"}},
        OptionCase{"whole_lines_any_case", {"-ix", "GAMMA"}}, OptionCase{"invert", {"-v", "a"}},
        OptionCase{"invert_words", {"-vw", "int"}},
        OptionCase{"only_matching", {"-o", "-i", "int"}},
        OptionCase{"only_matching_regex", {"-o", "-E", "[0-9]+h"}},
        OptionCase{"count", {"-c", "int"}}, OptionCase{"count_inverted", {"-vc", "int"}},
        OptionCase{"max_count", {"-m", "2", "int"}}, OptionCase{"max_count_zero", {"-m0", "int"}},
        OptionCase{"line_numbers", {"-n", "beta"}}, OptionCase{"after", {"-A", "1", "int"}},
        OptionCase{"before", {"-B2", "gamma"}}, OptionCase{"context", {"-C", "1", "21h"}},
        OptionCase{"context_numbered", {"-n", "-C1", "beta"}},
        OptionCase{"context_after_last", {"-m1", "-A2", "beta"}},
        OptionCase{"several_patterns", {"-e", "gamma", "-e", "print"}},
        OptionCase{"patterns_from_a_file", {"-f", "PATTERNS"}},
        OptionCase{"fixed_dots", {"-F", "a.b"}}, OptionCase{"regex", {"-E", "^a.*a$"}},
        OptionCase{"regex_plus", {"-E", "a\\+b"}},
        OptionCase{"regex_alternatives", {"-E", "-e", "^int$", "-e", "end$"}},
        OptionCase{"nothing", {"absent"}}, OptionCase{"empty_pattern", {""}},
        OptionCase{"quiet", {"-q", "int"}}, OptionCase{"quiet_nothing", {"-q", "absent"}},
        OptionCase{"options_after_operands", {"int", "-i"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Groups of context of different guides are set apart as grep sets those of different files.
TEST(GrepCommandLine, ContextGroupsOfSeveralGuidesAsGrepPrintsThem) {
    const char* gnu = gnuGrep();
    if (!gnu) GTEST_SKIP() << "GNU grep is not installed: nothing to compare with";
    Fixture f;
    // "-A1 last" selects the file's last line, which has no line after it, so the groups of
    // neighbouring files meet there. "gamma" alone asks for no context and shows the output
    // without separators.
    for (const auto& options :
         {std::vector<std::string>{"-C1", "gamma"}, {"-A1", "last"}, {"-B1", "alpha"}, {"gamma"}}) {
        std::vector<std::string> ours = options, theirs = options;
        // Given several files, both programs put names before the lines, and the names differ, so
        // both get -h here.
        ours.insert(ours.begin(), "-h");
        theirs.insert(theirs.begin(), "-h");
        // The same file three times counts as three files, which is enough to see what is printed
        // between one file's last group and the next one's first.
        for (int i = 0; i < 3; ++i) {
            ours.push_back(f.guide);
            theirs.push_back(f.text);
        }
        const auto expected = runProcess(gnu, theirs);
        const auto r = runProcess(QUILLO_GREP, ours);
        EXPECT_EQ(asGrepPrints(r.out), expected.out) << options.front();
    }
}

// The statuses and the first line of standard error, as grep's own.
TEST(GrepCommandLine, StatusesAndMessages) {
    Fixture f;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err; // its start
    };
    // Wrong usage prints these two lines after its message, and a call without arguments prints
    // them alone. The rows for a bad --color, a bad --code-page and a bad pattern leave them out.
    const std::string tryHelp = "Usage: quillo-grep [OPTIONS] PATTERN [PATH...]\n"
                                "Try 'quillo-grep --help' for more information.\n";
    // Status 0 means lines were selected, 1 none, 2 an error. With -s the message goes but the 2
    // stays; with -q a match in the second path gives 0 although the first could not be read. -L
    // gives 0 when it has a guide to list, so "absent" ends with 0 and "int" with 1. "--co" is
    // ambiguous because --color and --code-page both start with it.
    const Case cases[] = {
        {{"int", f.guide}, 0, ""},
        {{"absent", f.guide}, 1, ""},
        {{"-k", "int", f.guide}, 2, "quillo-grep: invalid option -- 'k'\n" + tryHelp},
        {{"--frobnicate", "int", f.guide},
         2,
         "quillo-grep: unrecognized option '--frobnicate'\n" + tryHelp},
        {{"-m"}, 2, "quillo-grep: option requires an argument -- 'm'\n" + tryHelp},
        {{"-m", "x", "int", f.guide}, 2, "quillo-grep: invalid max count\n" + tryHelp},
        {{"-A", "-1", "int", f.guide},
         2,
         "quillo-grep: -1: invalid context length argument\n" + tryHelp},
        {{"--color=sometimes", "int", f.guide},
         2,
         "quillo-grep: invalid argument 'sometimes' for '--color'\n"},
        {{"--code-page", "999", "int", f.guide},
         2,
         "quillo-grep: invalid argument '999' for '--code-page'\n"},
        {{}, 2, tryHelp},
        {{"-E", "a(", f.guide},
         2,
         "quillo-grep: invalid pattern: missing closing parenthesis at offset 2\n"},
        {{"-f", f.dir.path("nosuch"), f.guide},
         2,
         "quillo-grep: " + f.dir.path("nosuch") + ": No such file or directory\n" + tryHelp},
        {{"int", f.dir.path("nosuch.ng")}, 2, "quillo-grep: " + f.dir.path("nosuch.ng") + ": "},
        {{"-s", "int", f.dir.path("nosuch.ng")}, 2, ""},
        {{"-q", "int", f.dir.path("nosuch.ng"), f.guide}, 0, "quillo-grep: "},
        {{"-L", "int", f.guide}, 1, ""},
        {{"-L", "absent", f.guide}, 0, ""},
        // Abbreviated long options, as getopt_long takes them.
        {{"--ignore", "ALPHA", f.guide}, 0, ""},
        {{"--co", "int", f.guide}, 2, "quillo-grep: option '--co' is ambiguous"},
    };
    for (const auto& c : cases) {
        const auto r = runProcess(QUILLO_GREP, c.args);
        const std::string label = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(r.exitCode, c.exitCode) << label << ": " << r.err;
        // If standard error is shorter than the expected start, substr gives the shorter text and
        // the comparison fails instead of throwing.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << label;
        // An empty start would fit any message, so rows that expect silence are checked
        // separately.
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << label;
        }
    }
}

// The forms of the output that grep's options change: names, NULs, counts, names alone, JSON.
TEST(GrepCommandLine, NamesNulsCountsAndJson) {
    Fixture f;
    const std::string offset = [&] {
        const auto r = runProcess(QUILLO_GREP, {"-h", "the end", f.guide});
        return r.out.substr(0, r.out.find(':'));
    }();
    struct Case {
        std::vector<std::string> options;
        std::string out; // FILE stands for the guide's path
    };
    const Case cases[] = {
        {{"-x", "gamma"}, "FILE:OFFSET:G » M » T: gamma\n"},
        {{"-H", "-x", "gamma"}, "FILE:OFFSET:G » M » T: gamma\n"},
        {{"--no-filename", "-x", "gamma"}, "OFFSET:G » M » T: gamma\n"},
        {{"-Z", "-x", "gamma"}, std::string("FILE") + '\0' + "OFFSET:G » M » T: gamma\n"},
        {{"-n", "-x", "gamma"}, "FILE:OFFSET:14:G » M » T: gamma\n"},
        {{"-c", "gamma"}, "FILE:2\n"},
        {{"-cZ", "gamma"}, std::string("FILE") + '\0' + "2\n"},
        {{"-l", "gamma"}, "FILE\n"},
        {{"-lZ", "gamma"}, std::string("FILE") + '\0'},
        {{"-L", "absent"}, "FILE\n"},
        {{"--json", "-c", "gamma"}, "{\"file\":\"FILE\",\"count\":2}\n"},
        {{"--json", "-l", "gamma"}, "{\"file\":\"FILE\"}\n"},
        {{"--json", "-E", "[0-9]+h|int"},
         "{\"file\":\"FILE\",\"offset\":OFFSET,\"kind\":\"text\",\"line\":3,\"where\":\"G » M » "
         "T\",\"text\":\"int 21h\",\"match\":[0,3],\"matches\":[[0,3],[4,7]],\"byte_matches\":[[0,"
         "3],[4,7]]}\n"
         "{\"file\":\"FILE\",\"offset\":OFFSET,\"kind\":\"text\",\"line\":4,\"where\":\"G » M » "
         "T\",\"text\":\"INT 10h "
         "call\",\"match\":[4,7],\"matches\":[[4,7]],\"byte_matches\":[[4,7]]"
         "}\n"
         "{\"file\":\"FILE\",\"offset\":OFFSET,\"kind\":\"text\",\"line\":5,\"where\":\"G » M » "
         "T\",\"text\":\"print "
         "int\",\"match\":[2,5],\"matches\":[[2,5],[6,9]],\"byte_matches\":[[2,"
         "5],[6,9]]}\n"
         "{\"file\":\"FILE\",\"offset\":OFFSET,\"kind\":\"text\",\"line\":9,\"where\":\"G » M » "
         "T\",\"text\":\"int\",\"match\":[0,3],\"matches\":[[0,3]],\"byte_matches\":[[0,3]]}\n"
         "{\"file\":\"FILE\",\"offset\":OFFSET,\"kind\":\"text\",\"line\":10,\"where\":\"G » M » "
         "T\",\"text\":\"x int y\",\"match\":[2,5],\"matches\":[[2,5]],\"byte_matches\":[[2,5]]}\n"
         "{\"file\":\"FILE\",\"offset\":OFFSET,\"kind\":\"text\",\"line\":13,\"where\":\"G » M » "
         "T\",\"text\":\"interrupts\",\"match\":[0,3],\"matches\":[[0,3]],\"byte_matches\":[[0,3]]"
         "}\n"
         "{\"file\":\"FILE\",\"offset\":OFFSET,\"kind\":\"text\",\"line\":16,\"where\":\"G » M » "
         "T\",\"text\":\"last int 21h\",\"match\":[5,8],\"matches\":[[5,8],[9,12]],\"byte_"
         "matches\":[[5,8],[9,12]]}\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(f.guide);
        const auto r = runProcess(QUILLO_GREP, args);
        std::string expected = c.out;
        // The search goes on behind the inserted value, so a path that itself contained the word
        // FILE would not be replaced again without end.
        for (const auto& [name, value] :
             {std::pair<std::string, std::string>{"FILE", f.guide}, {"OFFSET", offset}})
            for (auto at = expected.find(name); at != std::string::npos;
                 at = expected.find(name, at + value.size()))
                expected.replace(at, name.size(), value);
        // The whole output is compared, so a newline printed in place of a NUL, or one too many,
        // fails the row.
        EXPECT_EQ(r.out, expected) << c.options.front() << " " << c.options.back();
    }
}

// Byte offsets count the UTF-8 bytes of the characters before a match; the others count UTF-16
// units.
TEST(GrepCommandLine, JsonGivesByteOffsetsBesideTheCharacterOnes) {
    TempDir dir;
    GuideWriter w;
    const int t = w.addLong({"caf\x82 \x82t\x82 int \x82t\x82"}); // é in code page 437
    w.addMenu({"M", {{"T", Target::to(t)}}, {}, {}});
    ASSERT_TRUE(w.save(dir.path("u.ng")));
    const auto r = runProcess(QUILLO_GREP, {"--json", "-E", "\u00e9t\u00e9|int", dir.path("u.ng")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // "café " is five characters but six bytes, so the first "été" is at [5,8] in characters and
    // [6,11] in bytes, "int" at [9,12] and [12,15], and the last word at [13,16] and [16,21]. The
    // record's end is enough, as its start holds the path and offset.
    const std::string tail = ",\"match\":[5,8],\"matches\":[[5,8],[9,12],[13,16]],"
                             "\"byte_matches\":[[6,11],[12,15],[16,21]]}\n";
    // The sizes are unsigned: with shorter output the subtraction below would wrap round and
    // substr would throw, so the test stops here.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
}

// Colour as grep and ripgrep give it: GREP_COLORS read, on a terminal unless it is dumb or
// NO_COLOR is set, always when asked for. The terminal is script(1)'s.
TEST(GrepCommandLine, ColoursFollowTheTerminalAndTheEnvironment) {
    if (::access("/usr/bin/script", X_OK) != 0)
        GTEST_SKIP() << "script(1) is not installed: no terminal to colour";
    Fixture f;
    struct Case {
        // Pasted into a shell command as it stands, so a value with a semicolon carries its own
        // single quotes; otherwise the shell would end the command there.
        std::string environment;
        std::string colour;
        std::string match; // the match's colour; empty: no colour at all
    };
    // NO_COLOR and a dumb terminal turn colour off under auto, and always overrides both. The
    // match's colour can come from mt or from ms.
    const Case cases[] = {
        {"TERM=xterm", "--color=auto", "\x1b[01;31m"},
        {"TERM=xterm", "--color=always", "\x1b[01;31m"},
        {"TERM=xterm 'GREP_COLORS=mt=01;32:fn=34'", "--color=auto", "\x1b[01;32m"},
        {"TERM=xterm GREP_COLORS=ms=7", "--color=auto", "\x1b[7m"},
        {"TERM=xterm NO_COLOR=1", "--color=auto", ""},
        {"TERM=xterm NO_COLOR=1", "--color=always", "\x1b[01;31m"},
        {"TERM=dumb", "--color=auto", ""},
        {"TERM=dumb", "--color=always", "\x1b[01;31m"},
        {"TERM=xterm", "--color=never", ""},
    };
    for (const auto& c : cases) {
        // env -i empties the environment, so variables set where the tests run, such as NO_COLOR,
        // cannot change a row's result.
        const std::string command = "env -i " + c.environment + " '" + QUILLO_GREP + "' " +
                                    c.colour + " -x gamma '" + f.guide + "'";
        // -c runs the command on a terminal of its own, -e passes on its exit status, which is
        // checked below, -q drops script's own messages, and the typescript goes to /dev/null.
        const auto r = runProcess("/usr/bin/script", {"-q", "-e", "-c", command, "/dev/null"});
        const std::string label = c.environment + " " + c.colour;
        EXPECT_EQ(r.exitCode, 0) << label << ": " << r.err;
        // Pieces are looked for instead of comparing the whole, since a terminal turns each
        // newline into a carriage return and a newline.
        EXPECT_NE(r.out.find("gamma"), std::string::npos) << label;
        if (c.match.empty())
            EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << label;
        else
            EXPECT_NE(r.out.find(c.match + "gamma\x1b[m"), std::string::npos) << label;
    }
}

} // namespace
} // namespace quillo::testing
