// The command line, read once for the launcher, the viewer and the running Quillo: what each
// form asks for, and what a malformed one says.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cctype>

namespace quillo {
namespace {

using Args = std::vector<std::string>;

// Builds the expected result of a look-up. Fields it doesn't set keep CommandLine's own defaults,
// so a case also expects the parser to leave those as they were.
CommandLine lookUp(std::string word, std::string guide = {}) {
    CommandLine line;
    line.action = CommandAction::LookUp;
    line.word = std::move(word);
    line.guide = std::move(guide);
    return line;
}

// Sets no action, so the expected one is whatever a fresh CommandLine holds: showing a guide has
// to stay the default action. show("") is therefore also what an empty command line must give. The
// two flags follow the order of the third and fourth positional arguments.
CommandLine show(std::string guide, std::string search = {}, bool minimised = false,
                 bool quit = false) {
    CommandLine line;
    line.guide = std::move(guide);
    line.search = std::move(search);
    line.minimised = minimised;
    line.quitIfNotFound = quit;
    return line;
}

// Works on its own copy and hands it back, so a field that lookUp and show don't cover can be set
// inside the table's expression. The callable must take the line by reference, or its change is
// lost.
template <typename Change> CommandLine with(CommandLine line, Change change) {
    change(line);
    return line;
}

/// A test name made of the case's name.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    // GoogleTest takes only letters, digits and underscores in a parameter's name, and no name
    // twice in one suite. "--lookup --guide" becomes "__lookup___guide". Two cases that differ
    // only in punctuation would end up with the same name, so give them different words.
    std::string name;
    // The first param is GoogleTest's wrapper, the second the case itself. The cast in the body
    // matters because isalnum is undefined for a negative char, which a non-ASCII byte is where
    // char is signed.
    for (const char c : std::string(param.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// One accepted command line. The arguments start after the program's name: the case with none at
// all is the plain start.
struct ReadCase {
    const char* name;
    Args args;
    CommandLine expected;
};

class ReadsCommandLine : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsCommandLine, AsAsked) {
    // The parameter belongs to GoogleTest and outlives the test body, so a reference to it is
    // enough.
    const ReadCase& c = GetParam();
    const Result<CommandLine> read = parseCommandLine(c.args);
    // Has to be an ASSERT: it leaves the test before value() is asked of a failed result. The text
    // after << is evaluated only when the check fails, so failure() is not touched on success.
    ASSERT_TRUE(read.ok()) << failureText(Texts(Language::English), read.failure());
    // Compares whole command lines, so a field set by mistake fails the case too, as far as
    // CommandLine's == looks at it.
    EXPECT_EQ(read.value(), c.expected);
}

// The third argument accepts "oO" but not "Oo", the fourth "Oo" but not "oO", so {"oO", "Oo"}
// gives true, true and the reverse gives false, false. In a file: URL %E9 stays the single byte
// E9, since a path need not be UTF-8, while a link's text must be. The word after --lookup is
// taken as it stands, even "-reverse", but loses its outer blanks.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadsCommandLine,
    ::testing::Values(
        ReadCase{"nothing", {}, show("")}, ReadCase{"a guide", {"clipper.ng"}, show("clipper.ng")},
        ReadCase{"the look-up service",
                 {"clipper.ng", "DBEDIT", "T", "T"},
                 show("clipper.ng", "DBEDIT", true, true)},
        // The two yes-sets differ in the order of their last letters.
        ReadCase{"y o", {"g.ng", "", "y", "o"}, show("g.ng", "", true, true)},
        ReadCase{"oO Oo", {"g.ng", "", "oO", "Oo"}, show("g.ng", "", true, true)},
        ReadCase{"Oo oO", {"g.ng", "", "Oo", "oO"}, show("g.ng", "", false, false)},
        ReadCase{"Yes N", {"g.ng", "x", "Yes", "N"}, show("g.ng", "x")},
        ReadCase{"file: URL", {"file:///g/c%20d.ng"}, show("/g/c d.ng")},
        ReadCase{"file: URL, localhost", {"FILE://localhost/g/c.ng#x"}, show("/g/c.ng")},
        ReadCase{"file: URL, one slash", {"file:/g/%E9.ng"}, show("/g/\xe9.ng")},
        ReadCase{"a guide after --", {"--", "-odd.ng"}, show("-odd.ng")},
        ReadCase{"--lookup", {"--lookup", "DBEDIT"}, lookUp("DBEDIT")},
        ReadCase{"--lookup --guide",
                 {"--lookup", "DBEDIT", "--guide", "clipper.ng"},
                 lookUp("DBEDIT", "clipper.ng")},
        ReadCase{
            "--guide --lookup", {"--guide", "/g/c.ng", "--lookup", " x "}, lookUp("x", "/g/c.ng")},
        ReadCase{"a word that looks like an option", {"--lookup", "-reverse"}, lookUp("-reverse")},
        ReadCase{"--fuzzy --wait",
                 {"--fuzzy", "--lookup", "a", "--wait"},
                 with(lookUp("a"), [](CommandLine& l) { l.fuzzy = l.wait = true; })},
        ReadCase{
            "link", {"quillo:lookup?text=DBEDIT&guide=clipper.ng"}, lookUp("DBEDIT", "clipper.ng")},
        ReadCase{"keys in any order, unknown ones",
                 {"quillo:lookup?x=1&guide=c.ng&&text=DBEDIT"},
                 lookUp("DBEDIT", "c.ng")},
        ReadCase{"'+' and //", {"QUILLO://lookup/?text=set+color"}, lookUp("set color")},
        ReadCase{"percent-decoded",
                 {"quillo:lookup?text=%40...SAY%2Bx&guide=%2Fg%2Fc%20d.ng"},
                 lookUp("@...SAY+x", "/g/c d.ng")},
        ReadCase{"UTF-8", {"quillo:lookup?text=caf%C3%A9#top"}, lookUp("caf\u00e9")},
        ReadCase{"link, new instance",
                 {"--new-instance", "quillo:lookup?text=x"},
                 with(lookUp("x"), [](CommandLine& l) { l.newInstance = true; })},
        ReadCase{"--bookmark",
                 {"--bookmark", "12"},
                 with(CommandLine{},
                      [](CommandLine& l) {
                          l.action = CommandAction::Bookmark;
                          // The whole argument is the number, counted from 1: the refusals below
                          // turn away both "0" and "2x".
                          l.bookmark = 12;
                      })},
        ReadCase{
            "--list-bookmarks",
            {"--list-bookmarks"},
            with(CommandLine{}, [](CommandLine& l) { l.action = CommandAction::ListBookmarks; })},
        ReadCase{"-h wins",
                 {"g.ng", "-h", "--version"},
                 with(CommandLine{}, [](CommandLine& l) { l.action = CommandAction::Help; })},
        ReadCase{"--version",
                 {"--version"},
                 with(CommandLine{}, [](CommandLine& l) { l.action = CommandAction::Version; })},
        // The toolkit's options are set apart, wherever they stand between Quillo's.
        ReadCase{"toolkit options",
                 {"-platform", "offscreen", "g.ng", "--reverse", "-style=x"},
                 with(show("g.ng"),
                      [](CommandLine& l) {
                          // "-platform" takes "offscreen" along as its value; otherwise that word
                          // would be read as the guide and "g.ng" as the search. "-style=x"
                          // carries its value within itself and stays one argument. The order and
                          // the spelling, with one dash or two, are kept.
                          l.toolkitOptions = {"-platform", "offscreen", "--reverse", "-style=x"};
                      })},
        ReadCase{"toolkit option after a look-up",
                 {"--lookup", "w", "-platform", "minimal"},
                 with(lookUp("w"),
                      [](CommandLine& l) {
                          // After a complete look-up a plain extra word is refused, as "b" is in
                          // the refusals, but a toolkit option and its value are still collected.
                          l.toolkitOptions = {"-platform", "minimal"};
                      })}),
    caseName<ReadCase>);

// One refused command line, with arguments as in ReadCase.
struct RefusalCase {
    const char* name;
    Args args;
    std::string message; // the English message, whole
};

class RefusesCommandLine : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusesCommandLine, NamingWhatIsWrong) {
    const RefusalCase& c = GetParam();
    const Result<CommandLine> read = parseCommandLine(c.args);
    // Stops here if the line was accepted, because failure() may only be asked of a failed result.
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.failure().status, kBadCommandLineStatus);
    // The failure itself carries no finished sentence: the wording comes from the Texts of a
    // language, English here. In the loop below, the cast keeps bytes from 0x80 up, as in UTF-8,
    // from counting as negative and failing.
    const std::string message = failureText(Texts(Language::English), read.failure());
    EXPECT_EQ(message, c.message);
    // A message goes to a terminal: no byte of it may drive one.
    for (const char byte : message)
        EXPECT_GE(static_cast<unsigned char>(byte), 0x20) << c.name;
}

// Messages quote a link as it was given, still percent-encoded, so "%1B" appears as three
// printable characters and not as an escape byte. "%C0%AF" is refused because it spells "/" in two
// bytes where UTF-8 allows only one.
INSTANTIATE_TEST_SUITE_P(
    Forms, RefusesCommandLine,
    ::testing::Values(
        RefusalCase{"no word", {"--lookup"}, "--lookup needs a word to look up"},
        RefusalCase{"blank word", {"--lookup", "  "}, "--lookup needs a word to look up"},
        RefusalCase{"no guide", {"--lookup", "a", "--guide"}, "--guide needs a guide"},
        RefusalCase{"--guide alone", {"--guide", "c.ng"}, "--lookup needs a word to look up"},
        RefusalCase{"more", {"--lookup", "a", "b"}, "unexpected argument: b"},
        RefusalCase{"'%' at the end",
                    {"quillo:lookup?text=50%"},
                    "not a valid quillo: link: quillo:lookup?text=50%"},
        RefusalCase{"'%' and no digits",
                    {"quillo:lookup?text=%zz"},
                    "not a valid quillo: link: quillo:lookup?text=%zz"},
        RefusalCase{"not UTF-8",
                    {"quillo:lookup?text=%FF"},
                    "not a valid quillo: link: quillo:lookup?text=%FF"},
        RefusalCase{"overlong UTF-8",
                    {"quillo:lookup?text=%C0%AF"},
                    "not a valid quillo: link: quillo:lookup?text=%C0%AF"},
        RefusalCase{"a NUL in a link",
                    {"quillo:lookup?text=a%00b"},
                    "not a valid quillo: link: quillo:lookup?text=a%00b"},
        RefusalCase{"a NUL in the action",
                    {"quillo:%00?text=a"},
                    "not a valid quillo: link: quillo:%00?text=a"},
        RefusalCase{"an escape in a link",
                    {"quillo:lookup?text=%1B%5B2J"},
                    "not a valid quillo: link: quillo:lookup?text=%1B%5B2J"},
        RefusalCase{"no action", {"quillo:"}, "not a valid quillo: link: quillo:"},
        RefusalCase{"unknown action",
                    {"quillo:open?text=x"},
                    "unknown action \"open\" in quillo:open?text=x (known: lookup)"},
        RefusalCase{
            "no text", {"quillo:lookup"}, "the link names no text to look up: quillo:lookup"},
        RefusalCase{"guide only",
                    {"quillo:lookup?guide=c.ng&text="},
                    "the link names no text to look up: quillo:lookup?guide=c.ng&text="},
        RefusalCase{"link and more", {"quillo:lookup?text=x", "y"}, "unexpected argument: y"},
        RefusalCase{"a NUL in a file: URL",
                    {"file:///g/a%00b.ng"},
                    "not a file: URL of this machine: file:///g/a%00b.ng"},
        RefusalCase{"a file: URL of another host",
                    {"file://far/g.ng"},
                    "not a file: URL of this machine: file://far/g.ng"},
        RefusalCase{
            "--bookmark alone", {"--bookmark"}, "--bookmark takes a bookmark's number (1, 2, ...)"},
        RefusalCase{"--bookmark 0",
                    {"--bookmark", "0"},
                    "--bookmark takes a bookmark's number (1, 2, ...)"},
        RefusalCase{"--bookmark x",
                    {"--bookmark", "2x"},
                    "--bookmark takes a bookmark's number (1, 2, ...)"},
        RefusalCase{
            "--bookmark and a guide", {"--bookmark", "1", "g.ng"}, "unexpected argument: g.ng"},
        RefusalCase{"--bookmark and --lookup",
                    {"--bookmark", "1", "--lookup", "w"},
                    "unexpected argument: --lookup"},
        RefusalCase{"unknown option", {"g.ng", "--lokup", "w"}, "unknown option: --lokup"},
        RefusalCase{"unknown short option", {"-k"}, "unknown option: -k"},
        RefusalCase{
            "toolkit option without its value", {"g.ng", "-platform"}, "-platform needs a value"},
        RefusalCase{"five positional arguments",
                    {"g.ng", "x", "T", "T", "more"},
                    "unexpected argument: more"}),
    caseName<RefusalCase>);

// Every message of the command line is there in each language, its placeholders filled.
TEST(CommandLineMessages, AreFilledInEveryLanguage) {
    // Each entry needs at least one argument, since front() is read below, and none may contain a
    // percent sign, which would look like an unfilled placeholder.
    const Args malformed[] = {{"-k"}, {"--bookmark"}, {"--lookup"}, {"file://far/g.ng"}};
    // The languages are listed by hand: a new one is tested only once it is added here.
    for (const Language language :
         {Language::English, Language::French, Language::German, Language::Spanish})
        for (const Args& args : malformed) {
            // Asks for the failure without checking first, so every entry above must stay
            // malformed. The temporary result lives until the statement ends, long enough for the
            // message to be made from it.
            const std::string message =
                failureText(Texts(language), parseCommandLine(args).failure());
            // The first argument, such as "-k" or the whole file: URL, must survive translation
            // unchanged.
            EXPECT_NE(message.find(args.front()), std::string::npos) << message;
            EXPECT_EQ(message.find('%'), std::string::npos) << message;
        }
}

} // namespace
} // namespace quillo
