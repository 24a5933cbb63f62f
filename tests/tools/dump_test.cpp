// quillo-dump as a user runs it: output, messages and exit codes.
#include "guide-writer/guide_writer.h"
#include "guide/oem.h"
#include "support/code_page_text.h"
#include "support/file_cases.h"
#include "support/json_check.h"
#include "support/real_guides.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace quillo::testing {
namespace {

// Without options the dump prints JSON and guesses the code page.
ProcessResult dump(const std::string& path) {
    return runProcess(QUILLO_DUMP, {path});
}

// The output is compared as a whole, which fixes the order of the keys, the indents and the final
// line end as well as the values.
TEST(Dump, PrintsTheGuideWithKeysInOrder) {
    GuideWriter w;
    w.title = "Tiny \"guide\"";
    // The empty credit is left out of the output, the backslash is escaped, and byte 0x1A is shown
    // as the arrow that code page 437 has for it.
    w.credits = {"By me", "", "\\ and \x1A"};
    // The style escapes ^B and ^N vanish from the dumped text, and the tab, byte 0x09, comes out
    // as its code page 437 sign, a circle.
    const int text = w.addLong({"x", "^Bbold^N\tend"});
    // One link leads to an entry, one nowhere, which is dumped as -1, and one to offset 0, where
    // no entry is.
    const int list = w.addShort(
        {{"text", Target::to(text)}, {"nowhere", Target::none()}, {"zero", Target::at(0)}});
    // Added only now because the reference needs the list's number, which addShort has just
    // returned. The two entries thus lead to each other, and each must still be printed once.
    w.entry(text).seeAlso = {{"back", Target::to(list)}};
    // No entry starts at 100, so this offset is listed as unreadable together with the 0 above;
    // the -1 of a link that leads nowhere is not listed.
    w.entry(text).prev = Target::at(100);
    w.addMenu({"Menu", {{"Go", Target::to(list)}}, {}, {}});
    TempDir dir;
    const auto r = dump(dir.write("tiny.ng", w.build()));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // Offsets depend on the sizes of the records, so the expected text takes them from the writer.
    // Each appears both as an entry's own offset and in the links to it.
    const std::string l = std::to_string(w.offsetOf(list));
    const std::string t = std::to_string(w.offsetOf(text));
    EXPECT_EQ(r.out, R"({
  "magic": "NG",
  "title": "Tiny \"guide\"",
  "credits": [
    "By me",
    "\\ and →"
  ],
  "menus": [
    {
      "title": "Menu",
      "items": [
        {
          "prompt": "Go",
          "offset": )" + l +
                         R"(
        }
      ]
    }
  ],
  "entries": [
    {
      "offset": )" + t + R"(,
      "kind": "long",
      "prev": 100,
      "next": -1,
      "text": "x\r\nbold○end\r\n",
      "see_also": [
        {
          "text": "back",
          "offset": )" + l +
                         R"(
        }
      ]
    },
    {
      "offset": )" + l + R"(,
      "kind": "short",
      "prev": -1,
      "next": -1,
      "items": [
        {
          "text": "text",
          "offset": )" + t +
                         R"(
        },
        {
          "text": "nowhere",
          "offset": -1
        },
        {
          "text": "zero",
          "offset": 0
        }
      ]
    }
  ],
  "unreadable": [
    0,
    100
  ],
  "code_page": {
    "number": 437,
    "guessed": true
  }
}
)");
}

TEST(Dump, GuideWithoutMenusAndEhMagic) {
    // No menu leads to the texts here, yet both must be dumped; the second is looked for by its
    // text.
    GuideWriter w;
    w.magic = "EH";
    const int a = w.addLong({"first"});
    const int b = w.addLong({"second"});
    w.chain({a, b});
    TempDir dir;
    const auto r = dump(dir.write("eh.ng", w.build()));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(isJson(r.out));
    EXPECT_NE(r.out.find("\"magic\": \"EH\""), std::string::npos);
    EXPECT_NE(r.out.find("\"menus\": []"), std::string::npos);
    EXPECT_NE(r.out.find("\"text\": \"second\\r\\n\""), std::string::npos);
}

struct RefusalCase {
    FileCase file;
    const char* message; // after the path and ": "; empty when the guide dumps
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name rather than the
// bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << fileCaseName(c.file);
}

class DumpRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DumpRefusal, SaysWhyAndExitsWithOne) {
    const RefusalCase& c = GetParam();
    if (c.file == FileCase::NoPermission && permissionsDoNotApply())
        GTEST_SKIP() << whyPermissionsDoNotApply();
    GuideWriter w;
    w.addLong({"text"});
    TempDir dir;
    const std::string path = makeFileCase(dir, c.file, w.build(), 2);
    const auto r = dump(path);
    // The good file takes the same path through the test as the others, which shows that a refusal
    // comes from the state of the file and not from the set-up.
    if (*c.message == '\0') {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(isJson(r.out));
        return;
    }
    EXPECT_EQ(r.exitCode, 1);
    // A refused guide must not leave the start of a document on standard output.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "quillo-dump: " + path + ": " + c.message + "\n");
}

// Each row becomes one test. The messages are the dump's own wording and are compared exactly, so
// a change of wording there must be made here too.
const RefusalCase kRefusals[] = {
    {FileCase::Missing, "does not exist"},
    {FileCase::Folder, "is not a regular file"},
    {FileCase::NoPermission, "cannot be read: permission denied"},
#ifndef _WIN32
    {FileCase::LinkLoop, "too many levels of symbolic links"},
#endif
    {FileCase::TooShort, "is too short to be an NG file"},
    {FileCase::BadMagic, "is not a valid NG file"},
    {FileCase::Good, ""},
};

// Supplies the last part of each test's name. GoogleTest takes only letters, digits and
// underscores there, and no name twice in the suite.
std::string refusalName(const ::testing::TestParamInfo<RefusalCase>& param) {
    return fileCaseName(param.param.file);
}

INSTANTIATE_TEST_SUITE_P(Files, DumpRefusal, ::testing::ValuesIn(kRefusals), refusalName);

TEST(Dump, RefusesAFolderNamedWithItsSlash) {
    TempDir dir;
    // Joining an empty name to the folder gives its path with a separator at the end, and the
    // message must repeat the path in that form.
    const auto r = dump(dir.path(""));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "quillo-dump: " + dir.path("") + ": is not a regular file\n");
}

// Names with accents and in other scripts reach the reader whole, from the command line to the
// file system, and come back whole in the messages.
TEST(Dump, OpensGuidesNamedInAnyScript) {
    GuideWriter w;
    w.addLong({"named"});
    w.addMenu({"M", {{"I", Target::to(0)}}, {}, {}});
    TempDir dir;
    // Latin letters with accents, Cyrillic, Chinese next to a ligature, and a character beyond
    // U+FFFF, which takes two units in the UTF-16 names of Windows.
    for (const char* name : {"zoë über.ng", "Привет.ng", "指南 ĳ.ng", "😀.ng"}) {
        const std::string path = dir.write(name, w.build());
        const auto r = dump(path);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        EXPECT_NE(r.out.find("\"text\": \"named\\r\\n\""), std::string::npos) << name;
        // The missing file's name keeps the same script, so the message has to carry it back
        // unchanged.
        const std::string missing = dir.path(std::string("not ") + name);
        EXPECT_EQ(dump(missing).err, "quillo-dump: " + missing + ": does not exist\n") << name;
    }
}

TEST(Dump, UsageAndHelp) {
    // No guide is an error with status 2, while help that was asked for is a success and goes to
    // standard output.
    EXPECT_EQ(runProcess(QUILLO_DUMP, {}).exitCode, 2);
    const auto help = runProcess(QUILLO_DUMP, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: quillo-dump [OPTIONS] [--] GUIDE...\n"), std::string::npos);
}

// After "--" the arguments are guides' names, even those that read as options; the options
// before it still count. The guides are named relative to the folder they are in, which the
// dump runs in.
TEST(Dump, DoubleDashEndsTheOptions) {
    GuideWriter w;
    w.addLong({"dashed"});
    w.addMenu({"M", {{"I", Target::to(0)}}, {}, {}});
    TempDir dir;
    // Files that really bear the names of options: taken as a guide, each can be opened, so a
    // wrong reading of the command line shows in the status or the output.
    for (const char* name : {"-dash.ng", "--format", "--", "-h", "plain.ng"})
        dir.write(name, w.build());
    const std::string json = "\"text\": \"dashed\\r\\n\"";
    // In the pair of "--" the first ends the options and the second names a file. After --format,
    // "--" is the option's argument and ends nothing, so it is refused as a format. In the last
    // row --format is a guide that exists, and only "text" is missing, hence status 1 instead of
    // 2.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string expected; // in the output
    } cases[] = {
        {{"--", "-dash.ng"}, 0, json},
        {{"--", "--format"}, 0, json},
        {{"--", "--"}, 0, json},
        {{"--", "-h"}, 0, json},
        {{"--", "plain.ng"}, 0, json},
        {{"--format", "text", "--code-page=850", "--", "-dash.ng"}, 0, "==== entry"},
        {{"--", "-dash.ng", "plain.ng"}, 0, json},
        {{"plain.ng", "--", "-dash.ng"}, 0, json},
        {{"-dash.ng"}, 2, "quillo-dump: invalid option -- 'd'\n"},
        {{"--"}, 2, "quillo-dump: no GUIDE given\n"},
        {{"--format", "--"}, 2, "quillo-dump: invalid argument '--' for '--format'\n"},
        {{"--", "-dash.ng", "--format", "text"}, 1, "quillo-dump: text: does not exist\n"},
    };
    // The current folder belongs to the whole process and is inherited by the dump. While it is
    // changed, a relative QUILLO_DUMP would not be found.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path(""));
    for (const auto& c : cases) {
        const auto r = runProcess(QUILLO_DUMP, c.args);
        std::string label;
        for (const auto& a : c.args)
            label += a + " ";
        EXPECT_EQ(r.exitCode, c.exitCode) << label << r.err;
        if (c.exitCode == 0) {
            EXPECT_EQ(r.err, "") << label;
            EXPECT_NE(r.out.find(c.expected), std::string::npos) << label << r.out;
        } else {
            // Only the start is compared, because usage lines may follow the message.
            EXPECT_TRUE(r.err.starts_with(c.expected)) << label << r.err;
            // With status 1 the guides that could be read are still printed, so only a refused
            // command line must leave standard output empty.
            if (c.exitCode == 2) {
                EXPECT_EQ(r.out, "") << label;
            }
        }
    }
    // Put back before the temporary folder is removed, and for the tests that follow. The checks
    // in the loop do not stop the test, so a failed one still gets here.
    std::filesystem::current_path(before);
}

TEST(Dump, ReadsTheGuideInTheCodePageAsked) {
    GuideWriter w;
    w.title = "\x8F\xE0\xA8\xA2\xA5\xE2"; // "Привет" in code page 866
    // The last byte, 0x9B, tells the code pages apart: it is Ы in 866 and ø in 850.
    w.addLong({"\x8F\xE0\xA8\xA2\xA5\xE2 \x9B"});
    w.addMenu({"M", {{"I", Target::to(0)}}, {}, {}});
    TempDir dir;
    const std::string guide = dir.write("ru.ng", w.build());
    // The same bytes are read in three code pages. The option is given both joined and separate,
    // and once after the guide, where it must count as well.
    const struct {
        std::vector<std::string> args;
        std::string expected; // in the output
    } cases[] = {
        {{"--code-page", "866", guide}, "\"title\": \"Привет\""},
        {{"--code-page=866", "--format", "text", guide}, "Привет Ы"},
        {{guide, "--code-page", "437"}, "\"title\": \"Åα¿óÑΓ\""},
        {{"--code-page=850", guide}, "ø"}, // 0x9B
    };
    for (const auto& c : cases) {
        const auto r = runProcess(QUILLO_DUMP, c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args[0];
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args[0] << "\n" << r.out << r.err;
    }
    // A number that is no known code page, an empty value, digits with a letter after them, no
    // value at all, and a negative number: each is refused before anything is printed.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--code-page", "999", guide},
          {"--code-page=", guide},
          {"--code-page=86x", guide},
          {guide, "--code-page"},
          {"--code-page", "-866", guide}}) {
        const auto r = runProcess(QUILLO_DUMP, bad);
        EXPECT_EQ(r.exitCode, 2) << bad[0] << " " << bad[1] << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Without --code-page, or with "auto", the guide is read in the guessed code page; a number
// forces one. The JSON names the one used and whether it was guessed.
TEST(Dump, ReadsTheGuideInTheGuessedCodePageUnlessOneIsAsked) {
    TempDir dir;
    // The second of the three guides is the one in code page 866, the number the expected JSON
    // names.
    const ForeignGuide& russian = kThreeCodePages[1];
    const std::string guide = dir.write(
        "ru.ng", guideInCodePage(russian.codePage, "Guide", {std::u16string(russian.sentence)}));
    const std::string sentence = toUtf8(russian.sentence);
    // The indents and line ends belong to the match, so the depth of the object and the order of
    // its keys are checked too.
    const std::string guessed =
        "\"code_page\": {\n    \"number\": 866,\n    \"guessed\": true\n  }";
    // "auto" must give the same result as no option. Forcing 866 prints the same sentence as
    // guessing it, so only "guessed" tells the two apart. The text format is checked for the
    // sentence alone.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> expected; // in the output
    } cases[] = {
        {{guide}, {sentence, guessed}},
        {{"--code-page", "auto", guide}, {sentence, guessed}},
        {{"--code-page=auto", "--format", "text", guide}, {sentence}},
        {{"--code-page", "866", guide},
         {sentence, "\"code_page\": {\n    \"number\": 866,\n    \"guessed\": false\n  }"}},
        {{"--code-page", "437", guide},
         {"\"code_page\": {\n    \"number\": 437,\n    \"guessed\": false\n  }"}},
    };
    for (const auto& c : cases) {
        const auto r = runProcess(QUILLO_DUMP, c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args[0];
        for (const std::string& part : c.expected)
            EXPECT_NE(r.out.find(part), std::string::npos) << c.args[0] << "\n" << r.out << r.err;
    }
    // Read as 437 the same bytes must not give the Russian sentence, which shows that the number
    // changes the decoding and not just the report.
    EXPECT_EQ(runProcess(QUILLO_DUMP, {"--code-page", "437", guide}).out.find(sentence),
              std::string::npos);
}

// --guess-code-page prints each guide's guess, its confidence and its name, one a line, and
// says why a file that is no guide could not be read.
TEST(Dump, GuessCodePagePrintsOneLineAGuide) {
    TempDir dir;
    std::vector<std::string> guides;
    for (const ForeignGuide& guide : kThreeCodePages)
        guides.push_back(
            dir.write(std::to_string(guide.codePage) + ".ng",
                      guideInCodePage(guide.codePage, "Guide", {std::u16string(guide.sentence)})));
    // Plain ASCII holds no byte that would speak for one of these code pages over another; the
    // expected guess is then 437.
    guides.push_back(dir.write("plain.ng", guideInCodePage(437, "Guide", {u"Plain text."})));
    std::vector<std::string> args{"--guess-code-page"};
    args.insert(args.end(), guides.begin(), guides.end());
    const auto r = runProcess(QUILLO_DUMP, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    // In the order of the guides given: the three foreign ones, then the plain one.
    const int expected[] = {865, 866, 852, 437};
    for (std::size_t i = 0; i < guides.size(); ++i) {
        int codePage = 0;
        double confidence = -1;
        std::string name;
        // Stops the test at the first line that cannot be read, as all later fields would be out
        // of step. Fields are split at blanks, so the guides' paths must contain none.
        ASSERT_TRUE(lines >> codePage >> confidence >> name) << r.out;
        EXPECT_EQ(codePage, expected[i]) << name;
        EXPECT_GE(confidence, 0.0);
        EXPECT_LE(confidence, 1.0);
        EXPECT_EQ(name, guides[i]);
    }
    EXPECT_EQ(r.out.back(), '\n');

    const std::string notGuide = dir.write("notes.txt", {'n', 'o', 't', 'e', 's', '!', '!', '!'});
    // The file that is no guide comes first, so the line for the guide after it shows that the run
    // goes on.
    const auto bad = runProcess(QUILLO_DUMP, {"--guess-code-page", notGuide, guides[0]});
    EXPECT_EQ(bad.exitCode, 1);
    // Cuts off everything up to the second space, the code page and the confidence: "865 0.9 a.ng"
    // would leave "a.ng". Comparing all that remains also shows that the bad file got no line on
    // standard output.
    EXPECT_EQ(bad.out.substr(bad.out.find(' ', bad.out.find(' ') + 1) + 1), guides[0] + "\n");
    EXPECT_TRUE(bad.err.starts_with("quillo-dump: " + notGuide + ": ")) << bad.err;
    EXPECT_EQ(runProcess(QUILLO_DUMP, {"--guess-code-page"}).exitCode, 2);
}

TEST(Dump, EveryRealGuide) {
    namespace fs = std::filesystem;
    const std::vector<fs::path> guides = realGuides();
    if (guides.empty())
        GTEST_SKIP() << "no guides in " << QUILLO_SHARED_GUIDES << ": real-guide dump skipped";
    for (const auto& g : guides) {
        const auto r = dump(g.string());
        EXPECT_EQ(r.exitCode, 0) << g;
        EXPECT_TRUE(isJson(r.out)) << g;
        // An empty list would close right after its bracket, so this asks for at least one entry
        // in each guide.
        EXPECT_NE(r.out.find("\"entries\": [\n    {"), std::string::npos) << g;
    }
}

// The other tests rely on isJson, so it is checked here against both kinds of text; a checker that
// accepted everything would make them pass for nothing.
TEST(JsonCheck, TellsJsonFromNot) {
    for (const char* good : {"{}", "[]", " {\"a\": [1, -2.5e3, true, null, \"x\\u00e9\"]} \n", "0"})
        EXPECT_TRUE(isJson(good)) << good;
    // In turn: nothing, an unclosed object, a missing colon, a comma before the end, a raw tab in
    // a string, a leading zero, two documents in one text, and an unknown escape.
    for (const char* bad :
         {"", "{", "{\"a\" 1}", "[1,]", "\"tab\there\"", "01", "{} {}", "[\"\\x\"]"})
        EXPECT_FALSE(isJson(bad)) << bad;
}

} // namespace
} // namespace quillo::testing
