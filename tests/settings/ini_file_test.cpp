// The settings file: reads that write back, names without case, the rest of the file kept,
// atomic writes, and files that are damaged or cannot be written.
#include "settings/ini_file.h"

#include "settings_file_path_cases.h"
#include "settings_helpers.h"
#include "support/file_state.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>

namespace quillo {
namespace {

using namespace testing;
using namespace std::string_literals;
namespace fs = std::filesystem;

// Drives IniFile against files in temporary folders and compares both the values it returns and
// the exact text it leaves behind. Both matter because reads can write: text, integer and logical
// store the default they fall back on, and integer and text may store a changed form of what they
// found, while findExact writes nothing. writeText and readText go around IniFile, as another
// program would, and folderNames shows whether a write left anything beside the file. The last
// test covers the choice of the settings file's path.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IniFile, MissingFileGivesTheDefaultsAndIsCreatedWithThem) {
    TempDir dir;
    // Neither a nor a/b exists yet, so storing the first default has to make the folders as well
    // as the file.
    const std::string path = dir.path("a/b/QUILLO.INI");
    IniFile ini(path);
    EXPECT_EQ(ini.path(), path);
    EXPECT_EQ(ini.text("LastFile", "Name", "X.NG"), "X.NG");
    EXPECT_EQ(ini.integer("Position", "Height", -8), -8);
    EXPECT_TRUE(ini.logical("Misc.", "ConfirmExit", true));
    EXPECT_FALSE(ini.logical("Misc.", "WinHelp", false));
    // Sections stand in the order in which they were first asked for, with a blank line between
    // them.
    EXPECT_EQ(readText(path), "[LastFile]\nName=X.NG\n"
                              "\n[Position]\nHeight=-8\n"
                              "\n[Misc.]\nConfirmExit=.T.\nWinHelp=.F.\n");
    // Once created, the stored values win over other defaults.
    EXPECT_EQ(ini.text("LastFile", "Name", "other"), "X.NG");
    EXPECT_EQ(ini.integer("Position", "Height", 5), -8);
    EXPECT_TRUE(ini.logical("Misc.", "ConfirmExit", false));
    EXPECT_FALSE(ini.logical("Misc.", "WinHelp", true));
}

TEST(IniFile, MissingSectionOrKeyGivesTheDefault) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    writeText(path, "[Misc.]\nBrush=WOOD\n");
    IniFile ini(path);
    EXPECT_EQ(ini.text("Misc.", "Other", "d"), "d");
    // Brush is present under [Misc.] only; a key is looked for within its own section, so this one
    // gets a default of its own.
    EXPECT_EQ(ini.text("Elsewhere", "Brush", "BRICKS"), "BRICKS");
    EXPECT_EQ(readText(path), "[Misc.]\nBrush=WOOD\nOther=d\n\n[Elsewhere]\nBrush=BRICKS\n");
}

TEST(IniFile, TextIsReadAsStoredAndKept) {
    // The key ends at the first equals sign and is trimmed; the value is the rest of the line with
    // its blanks, so "Name=a=b" gives "a=b". An empty value counts as stored and does not bring in
    // the default. Bytes that are not valid UTF-8 come back unchanged.
    const struct {
        std::string line;
        std::string value;
    } cases[] = {
        {"Name=Courier New", "Courier New"},
        {"Name=", ""},
        {"Name=  blanks kept  ", "  blanks kept  "},
        {"Name=a=b", "a=b"},
        {" Name =x", "x"},
        {"NAME=upper", "upper"},
        {"Name=/home/zoë/ÜBER.NG", "/home/zoë/ÜBER.NG"},
        {"Name=\xE9t\xE9", "\xE9t\xE9"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        const std::string text = "[LastFile]\n" + c.line + "\n";
        writeText(path, text);
        IniFile ini(path);
        EXPECT_EQ(ini.text("LastFile", "Name", "default"), c.value) << c.line;
        EXPECT_EQ(readText(path), text) << c.line;
    }
}

TEST(IniFile, LogicalIsTrueOnlyForDotTDotAndTheTextIsKept) {
    // The whole value has to be .T. in either case; one blank before or after it already makes it
    // false.
    const struct {
        std::string stored;
        bool value;
    } cases[] = {
        {".T.", true}, {".t.", true},   {".F.", false},  {"yes", false}, {"TRUE", false},
        {"1", false},  {" .T.", false}, {".T. ", false}, {".T", false},  {"", false},
    };
    for (const auto& c : cases) {
        // Both defaults are tried because a stored value never gives way to them: "yes" reads
        // false even when the default is true.
        for (const bool def : {false, true}) {
            TempDir dir;
            const std::string path = dir.path("QUILLO.INI");
            const std::string text = "[Misc.]\nWinHelp=" + c.stored + "\n";
            writeText(path, text);
            IniFile ini(path);
            EXPECT_EQ(ini.logical("Misc.", "WinHelp", def), c.value) << '"' << c.stored << '"';
            EXPECT_EQ(readText(path), text);
        }
    }
}

TEST(IniFile, IntegerReadsTheLeadingNumberAndStoresItBack) {
    // Blanks and tabs are skipped, one sign is taken, then digits up to the first other character:
    // "  -42 px" gives -42, while "- 3" gives 0 because no digit follows the sign. Values outside
    // the range of int stop at its ends, so 2147483648 gives INT_MAX instead of wrapping round.
    const struct {
        std::string stored;
        int value;
    } cases[] = {
        {"-8", -8},
        {"12", 12},
        {" 12", 12},
        {"\t 12", 12},
        {"+5", 5},
        {"007", 7},
        {"7x", 7},
        {"3.9", 3},
        {"  -42 px", -42},
        {"x", 0},
        {"", 0},
        {"-", 0},
        {"- 3", 0},
        {"--3", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        writeText(path, "[Position]\nTop=" + c.stored + "\n");
        IniFile ini(path);
        // The default 55 is never the answer here: the key exists, and text without a number
        // counts as 0.
        EXPECT_EQ(ini.integer("Position", "Top", 55), c.value) << '"' << c.stored << '"';
        // The read itself changes the file: "007" becomes 7 and "x" becomes 0, so the original
        // text is gone after one call.
        EXPECT_EQ(readText(path), "[Position]\nTop=" + std::to_string(c.value) + "\n");
    }
}

TEST(IniFile, SetStoresEveryKindAsItsText) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    IniFile ini(path);
    ini.setLogical("Misc.", "ConfirmExit", false);
    ini.setLogical("Misc.", "Identify", true);
    ini.setInteger("Position", "Top", -17);
    ini.setInteger("Position", "Left", 0);
    ini.setText("LastFile", "Name", "/guides/zoë.ng");
    EXPECT_EQ(readText(path), "[Misc.]\nConfirmExit=.F.\nIdentify=.T.\n"
                              "\n[Position]\nTop=-17\nLeft=0\n"
                              "\n[LastFile]\nName=/guides/zoë.ng\n");
    EXPECT_FALSE(ini.logical("Misc.", "ConfirmExit", true));
    EXPECT_EQ(ini.integer("Position", "Top", 0), -17);
    EXPECT_EQ(ini.text("LastFile", "Name", ""), "/guides/zoë.ng");
}

TEST(IniFile, SectionAndKeyNamesMatchWithoutRegardToCase) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    IniFile ini(path);
    ini.setLogical("MISC.", "Winhelp", true);
    EXPECT_TRUE(ini.logical("Misc.", "WinHelp", false));
    EXPECT_TRUE(ini.logical("misc.", "WINHELP", false));
    // Blanks around the names passed in are dropped before the look-up; otherwise this would add a
    // second key.
    ini.setLogical(" Misc. ", " WINHELP ", false);
    // One key, updated where it stands and spelled as first written.
    EXPECT_EQ(readText(path), "[MISC.]\nWinhelp=.F.\n");

    // Blanks in the file, inside the brackets and before the key, do not stop a match either.
    writeText(path, "[ position ]\n top = 5\n");
    EXPECT_EQ(ini.integer("Position", "Top", 0), 5);
    ini.setInteger("POSITION", "TOP", 6);
    // The number read is stored back as digits only.
    EXPECT_EQ(readText(path), "[ position ]\n top =6\n");
}

TEST(IniFile, ExactKeysTellCaseApartAndLookingUpWritesNothing) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    IniFile ini(path);
    EXPECT_EQ(ini.findExact("Code pages", "/g/A.NG"), std::nullopt);
    EXPECT_FALSE(fs::exists(path)) << "a look-up created the file";

    ini.setExact("Code pages", "/g/A.NG", "866");
    // Only the key is exact. The section still matches without regard to case, so this line joins
    // the one above under the same header.
    ini.setExact("CODE PAGES", "/g/a.ng", "852");
    // Trimmed, this is the first key again, and its 866 is replaced by 850.
    ini.setExact("Code pages", " /g/A.NG ", "850");
    EXPECT_EQ(readText(path), "[Code pages]\n/g/A.NG=850\n/g/a.ng=852\n");
    EXPECT_EQ(ini.findExact("code pages", "/g/A.NG"), "850");
    EXPECT_EQ(ini.findExact("Code pages", "/g/a.ng"), "852");
    EXPECT_EQ(ini.findExact("Code pages", "/g/a.NG"), std::nullopt);
    // The ordinary reads still match without regard to case: the first of the two.
    EXPECT_EQ(ini.text("Code pages", "/G/A.NG", ""), "850");

    // Comparing the text alone would miss a rewrite with the same bytes; a new file identity gives
    // it away.
    const std::uint64_t before = fileIdentity(path);
    fs::create_hard_link(path, dir.path("old.ini"));
    EXPECT_EQ(ini.findExact("Code pages", "/g/missing.ng"), std::nullopt);
    EXPECT_EQ(ini.findExact("Other", "/g/A.NG"), std::nullopt);
    EXPECT_EQ(fileIdentity(path), before);
    EXPECT_EQ(readText(path), "[Code pages]\n/g/A.NG=850\n/g/a.ng=852\n");

    // Names the file cannot hold are neither read nor written.
    for (const char* key : {"a=b", "", "[x", ";x", "a\nb"}) {
        // Such a key would not read back as itself: "a=b" would turn into the key a with the value
        // "b=1", and a leading bracket or semicolon would make the line a header or a comment.
        ini.setExact("Code pages", key, "1");
        EXPECT_EQ(ini.findExact("Code pages", key), std::nullopt) << key;
    }
    EXPECT_EQ(readText(path), "[Code pages]\n/g/A.NG=850\n/g/a.ng=852\n");
}

TEST(IniFile, EveryReadSeesTheFileAsItIsNow) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    IniFile ini(path);
    EXPECT_EQ(ini.text("Misc.", "Brush", "BRICKS"), "BRICKS");
    // ini has already read and written this file, so an answer from what it remembers would be
    // BRICKS.
    writeText(path, "[Misc.]\nBrush=WOOD\n");
    EXPECT_EQ(ini.text("Misc.", "Brush", "BRICKS"), "WOOD");

    IniFile other(path);
    other.setInteger("Position", "Top", 9);
    EXPECT_EQ(ini.integer("Position", "Top", 2), 9);
    ini.setText("Misc.", "Brush", "STONE");
    EXPECT_EQ(other.text("Misc.", "Brush", ""), "STONE");

    fs::remove(path);
    EXPECT_EQ(ini.text("Misc.", "Brush", "BRICKS"), "BRICKS");
    // Only the key just read comes back. Top, which ini had seen before the file was removed, must
    // not be written again from memory.
    EXPECT_EQ(readText(path), "[Misc.]\nBrush=BRICKS\n");
}

TEST(IniFile, WritesReplaceTheFileWithoutLeavingATemporaryFile) {
    TempDir dir;
    const std::string folder = dir.path("cfg");
    const std::string path = folder + "/QUILLO.INI";
    IniFile ini(path);
    ini.setText("LastFile", "Name", "A.NG");
    // A second name for the file as it is: a write in place would show through it.
    const std::string old = dir.path("old.ini");
    fs::create_hard_link(path, old);
    ini.setInteger("Position", "Top", 0);
    EXPECT_EQ(readText(old), "[LastFile]\nName=A.NG\n");
    EXPECT_NE(fileIdentity(path), fileIdentity(old));
    // Top is already 0, so counting from 1 makes each value differ from the stored one; setting an
    // equal value would write nothing.
    for (int i = 1; i < 20; ++i)
        ini.setInteger("Position", "Top", i);
    EXPECT_EQ(folderNames(folder), std::vector<std::string>{"QUILLO.INI"});
    EXPECT_EQ(readText(path), "[LastFile]\nName=A.NG\n\n[Position]\nTop=19\n");
}

TEST(IniFile, ReadingStoredValuesLeavesTheFileAlone) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    writeText(path, "[Misc.]\nBrush=WOOD\nWinHelp=yes\n[Position]\nTop=3\n");
    // The link keeps the file's identity in use, so a rewritten file would get another one.
    fs::create_hard_link(path, dir.path("old.ini"));
    const std::uint64_t before = fileIdentity(path);
    IniFile ini(path);
    ini.text("Misc.", "Brush", "");
    // "yes" reads as false but is not turned into .F., so this read has nothing to store.
    ini.logical("Misc.", "WinHelp", true);
    ini.integer("Position", "Top", 0);
    // Setting the value that is already stored must not replace the file.
    ini.setInteger("Position", "Top", 3);
    EXPECT_EQ(fileIdentity(path), before);
}

TEST(IniFile, WritesKeepEverythingElseInTheFile) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    // The text has what a rewrite from parsed keys would lose or merge: comments, a line that is
    // no key, an unknown section and a second [Misc.].
    writeText(path, "; Quillo settings\n"
                    "[LastFile]\n"
                    "Name=C:\\GUIDES\\CLIPPER.NG\n"
                    "\n"
                    "[Misc.]\n"
                    "; asked at exit\n"
                    "ConfirmExit=.F.\n"
                    "a line without an equals sign\n"
                    "Brush=BRICKS\n"
                    "\n"
                    "[Unknown]\n"
                    "Foo=bar\n"
                    "[Misc.]\n"
                    "Late=1\n");
    IniFile ini(path);
    ini.setLogical("Misc.", "ConfirmExit", true);
    // WinHelp is in neither [Misc.], so it goes after the last key of the first one, before the
    // blank line that ends it.
    ini.setLogical("Misc.", "WinHelp", true);
    ini.setInteger("Position", "Top", 3);
    // Late stands only in the second [Misc.]: the look-up does not stop at the first section of
    // that name, and the write below changes the line where it was found.
    EXPECT_EQ(ini.text("Misc.", "Late", "x"), "1");
    ini.setText("Misc.", "Late", "2");
    EXPECT_EQ(readText(path), "; Quillo settings\n"
                              "[LastFile]\n"
                              "Name=C:\\GUIDES\\CLIPPER.NG\n"
                              "\n"
                              "[Misc.]\n"
                              "; asked at exit\n"
                              "ConfirmExit=.T.\n"
                              "a line without an equals sign\n"
                              "Brush=BRICKS\n"
                              "WinHelp=.T.\n"
                              "\n"
                              "[Unknown]\n"
                              "Foo=bar\n"
                              "[Misc.]\n"
                              "Late=2\n"
                              "\n"
                              "[Position]\n"
                              "Top=3\n");
}

TEST(IniFile, WritesPlaceKeysAndSectionsInTheFileAsFound) {
    // A new key goes after the last key of its section, or right under the header if there is
    // none, even above a comment. A new section goes to the end of the file behind one blank line,
    // which is not doubled if the file already ends with one. With a repeated key, only the first
    // is changed.
    const struct {
        const char* what;
        std::string before;
        // The value is cut at its first line break: "1\ny=2" stores x=1, since the rest would
        // otherwise become a key of its own.
        std::string section, key, value;
        // Old lines keep their line ends. Added lines get CR LF in a CR LF file and also in one
        // with lone CRs, so "[A]\rx=1\r" plus y gives "[A]\rx=1\ry=2\r\n". An update does not add
        // a missing last line end; an added key has to, or it would run on from the line before.
        std::string after;
    } cases[] = {
        {"empty file", "", "A", "x", "1", "[A]\nx=1\n"},
        {"section without keys", "[A]\n\n[B]\n", "A", "x", "1", "[A]\nx=1\n\n[B]\n"},
        {"first of two keys", "[A]\nx=1\nx=2\n", "A", "x", "3", "[A]\nx=3\nx=2\n"},
        {"no last line end, new key", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        {"no last line end, update", "[A]\nx=1", "A", "x", "2", "[A]\nx=2"},
        {"no last line end, new section", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
        {"after a blank last line", "[A]\nx=1\n\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
        {"keys before any section", "x=0\n", "A", "x", "1", "x=0\n\n[A]\nx=1\n"},
        {"comment is no key", "[A]\n;x=1\n", "A", "x", "2", "[A]\nx=2\n;x=1\n"},
        {"unclosed bracket is no section", "[A\nx=1\n", "A", "x", "2", "[A\nx=1\n\n[A]\nx=2\n"},
        {"text after the bracket", "[A] ; note\nx=1\n", "A", "x", "2", "[A] ; note\nx=2\n"},
        {"byte order mark", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "2", "\xEF\xBB\xBF[A]\nx=2\n"},
        {"line break in the value", "", "A", "x", "1\ny=2", "[A]\nx=1\n"},
        {"CR LF update", "[A]\r\nx=1\r\n", "A", "x", "2", "[A]\r\nx=2\r\n"},
        {"CR LF new key", "[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"CR LF new section", "[A]\r\nx=1", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"CR update", "[A]\rx=1\r", "A", "x", "2", "[A]\rx=2\r"},
        {"CR new key", "[A]\rx=1\r", "A", "y", "2", "[A]\rx=1\ry=2\r\n"},
        {"CR new section", "[A]\rx=1\r", "B", "y", "2", "[A]\rx=1\r\r\n[B]\r\ny=2\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        writeText(path, c.before);
        IniFile ini(path);
        ini.setText(c.section, c.key, c.value);
        EXPECT_EQ(readText(path), c.after) << c.what;
    }
}

// "\n", "\r\n" and a lone "\r" end a line alike, mixed too, also at the end of the file: no
// value keeps a carriage return, before or after a write.
TEST(IniFile, LineEndsOfEveryKindReadAlike) {
    const struct {
        const char* what;
        const char* eol;
    } cases[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
    for (const auto& c : cases)
        for (const bool endedLast : {true, false}) {
            const std::string eol = c.eol;
            const std::string what = std::string(c.what) + (endedLast ? "" : ", last unended");
            TempDir dir;
            const std::string path = dir.path("QUILLO.INI");
            writeText(path, "[Misc.]" + eol + "Brush=WOOD" + eol + "WinHelp=.T." + eol +
                                "[Position]" + eol + "Top=7" + eol + "[Library]" + eol +
                                "Folder1=/tmp/guides" + (endedLast ? eol : ""));
            IniFile ini(path);
            EXPECT_EQ(ini.text("Misc.", "Brush", ""), "WOOD") << what;
            // A carriage return left on the value would show here, as ".T.\r" is not .T. and would
            // read false.
            EXPECT_TRUE(ini.logical("Misc.", "WinHelp", false)) << what;
            EXPECT_EQ(ini.integer("Position", "Top", 0), 7) << what;
            const std::vector<IniEntry> folders{{"Folder1", "/tmp/guides"}};
            EXPECT_EQ(ini.sectionEntries("Library"), folders) << what;
            // When the last line is unended, Folder2 must not be joined to the value of Folder1.
            ini.setText("Library", "Folder2", "/tmp/more");
            EXPECT_EQ(ini.sectionEntries("Library"),
                      (std::vector<IniEntry>{{"Folder1", "/tmp/guides"}, {"Folder2", "/tmp/more"}}))
                << what;
            ini.setText("Other", "Key", "v");
            EXPECT_EQ(ini.text("Other", "Key", ""), "v") << what;
            // Read as text on purpose: integer ignores what follows the digits and would hide a
            // carriage return left behind them.
            EXPECT_EQ(ini.text("Position", "Top", ""), "7") << what;
        }
    // Mixed in one file.
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    // The CR LF after x=1 is one line end, not two, and the lone CRs after [A] and z=3 each end a
    // line too.
    writeText(path, "[A]\rx=1\r\ny=2\nz=3\r");
    IniFile ini(path);
    EXPECT_EQ(ini.sectionEntries("A"), (std::vector<IniEntry>{{"x", "1"}, {"y", "2"}, {"z", "3"}}));
}

TEST(IniFile, NamesTheFileCannotHoldAreNeitherReadNorWritten) {
    // Names are judged after trimming, so two blanks count as empty. The others would change the
    // structure of the file: "k=v" would read back as the key k, and a line break would start a
    // new line, even a new header.
    const struct {
        std::string section, key;
    } cases[] = {{"", "x"},     {"A", ""},      {"  ", "x"}, {"A", "k=v"}, {"A]", "x"},
                 {"A", "x\ny"}, {"A\n[B", "x"}, {"A", ";x"}, {"A", "[x"}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        IniFile ini(path);
        ini.setText(c.section, c.key, "1");
        // These reads give the default but, unlike reads of a valid name, do not store it, so the
        // file is still missing at the end of the round.
        EXPECT_EQ(ini.text(c.section, c.key, "d"), "d");
        EXPECT_EQ(ini.integer(c.section, c.key, 4), 4);
        EXPECT_TRUE(ini.logical(c.section, c.key, true));
        EXPECT_FALSE(fs::exists(path)) << '"' << c.section << "\" \"" << c.key << '"';
    }
}

TEST(IniFile, LongValuesAreCutTo1023Bytes) {
    // The lengths lie on both sides of the limit: 1022 and 1023 come back whole, and 1024 is the
    // first to lose a byte.
    for (const std::size_t length : {1022u, 1023u, 1024u, 5000u, 1u << 20}) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        std::string value(length, 'v');
        // A different last byte makes the cut visible: at 1023 the e is still there, at 1024 it is
        // the one byte lost.
        value.back() = 'e';
        IniFile ini(path);
        ini.setText("LastFile", "Name", value);
        // The whole value is stored; a read cuts it and stores what it read.
        EXPECT_EQ(readText(path), "[LastFile]\nName=" + value + "\n");
        const std::string expected = value.substr(0, 1023);
        EXPECT_EQ(ini.text("LastFile", "Name", ""), expected) << length;
        // The read has shortened the file as well, so the bytes past the limit cannot be read
        // again.
        EXPECT_EQ(readText(path), "[LastFile]\nName=" + expected + "\n");
    }
    TempDir dir;
    IniFile ini(dir.path("QUILLO.INI"));
    // A default that is too long is cut in the same way as a stored value.
    EXPECT_EQ(ini.text("LastFile", "Name", std::string(2000, 'd')), std::string(1023, 'd'));
}

TEST(IniFile, GarbledFilesReadAndWriteWithoutHarm) {
    // The fixed seed gives the same junk on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string junk(1 << 16, '\0');
    for (char& c : junk)
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    const struct {
        const char* what;
        // A std::string, because the case with NUL bytes would end at its first NUL as a plain C
        // string.
        std::string text;
    } cases[] = {
        {"random bytes", junk},
        {"one long line", std::string(1 << 21, 'x')},
        {"long line after the key", "[Misc.]\nBrush=WOOD\n" + std::string(1 << 21, '=')},
        {"brackets and equals signs", "====\n[\n]\n[[]]\n[]\n=x\n==\n[Misc.\n]Misc.[\n"},
        {"carriage returns only", "\r\r\r[Misc.]\r\rBrush=A\r"},
        {"NUL bytes", "[Misc.]\nBr\0ush=1\n\0\0\0\n[Mi\0sc.]\nTop=\0\n"s},
        {"keys before any section", "Brush=A\nTop=1\nWinHelp=.T.\n"},
        {"blank lines", "\n\n\n\n"},
        {"section header only", "[Misc.]"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        writeText(path, c.text);
        IniFile ini(path);
        // The results of these three reads are not checked, since what damaged text should give is
        // left open; they only have to return. Values set afterwards must be found again in spite
        // of the damage around them.
        ini.text("Misc.", "Brush", "BRICKS");
        ini.integer("Misc.", "Top", 2);
        ini.logical("Misc.", "WinHelp", false);
        ini.setText("Misc.", "Brush", "STONE");
        ini.setInteger("Misc.", "Top", -3);
        ini.setLogical("Misc.", "WinHelp", true);
        EXPECT_EQ(ini.text("Misc.", "Brush", ""), "STONE") << c.what;
        EXPECT_EQ(ini.integer("Misc.", "Top", 0), -3) << c.what;
        EXPECT_TRUE(ini.logical("Misc.", "WinHelp", false)) << c.what;
    }
}

TEST(IniFile, PathThatIsNoRegularFileGivesTheDefaultsAndIsLeftAlone) {
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        // A write that renames a new file over the path would put a regular file in the place of a
        // pipe, so the kind of the entry is checked afterwards.
        bool (*stillThere)(const std::string& path);
    } cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); },
         [](const std::string& p) { return fs::is_directory(p); }},
#ifndef _WIN32
        // Windows keeps its named pipes outside the folders of files.
        {"named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const std::string& p) { return fs::is_fifo(p); }},
#endif
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        c.make(path);
        IniFile ini(path);
        // A plain open of a named pipe for reading waits for a writer, which would hang the test
        // here.
        EXPECT_EQ(ini.text("Misc.", "Brush", "BRICKS"), "BRICKS") << c.what;
        EXPECT_NO_THROW(ini.setText("Misc.", "Brush", "WOOD"));
        // The value set is dropped altogether and not kept in memory, so the default is the answer
        // again.
        EXPECT_EQ(ini.text("Misc.", "Brush", "BRICKS"), "BRICKS") << c.what;
        EXPECT_TRUE(c.stillThere(path)) << c.what;
        EXPECT_EQ(folderNames(dir.path("")), std::vector<std::string>{"QUILLO.INI"}) << c.what;
    }
}

TEST(IniFile, FolderThatCannotBeMadeGivesTheDefaults) {
    TempDir dir;
    // A regular file where a folder is needed makes creating the path fail for any user, root
    // included, which taking away permissions would not.
    writeText(dir.path("plain"), "not a folder");
    const std::string path = dir.path("plain/quillo/QUILLO.INI");
    IniFile ini(path);
    EXPECT_NO_THROW(ini.setInteger("Position", "Top", 5));
    // The 5 could not be stored, so the read gives its own default of 2.
    EXPECT_EQ(ini.integer("Position", "Top", 2), 2);
    EXPECT_FALSE(ini.logical("Misc.", "WinHelp", false));
    EXPECT_EQ(readText(dir.path("plain")), "not a folder");
    EXPECT_EQ(folderNames(dir.path("")), std::vector<std::string>{"plain"});
}

TEST(IniFile, WritesThroughASymbolicLink) {
#ifdef _WIN32
    GTEST_SKIP() << kNoSymbolicLinks;
#endif
    TempDir dir;
    const std::string real = dir.path("real.ini");
    const std::string link = dir.path("QUILLO.INI");
    writeText(real, "[A]\nx=1\n");
    fs::create_symlink(real, link);
    IniFile ini(link);
    // The new file has to take the place of the link's target. Renamed over the link itself, it
    // would leave real.ini at x=1 and turn the link into a regular file.
    ini.setText("A", "x", "2");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readText(real), "[A]\nx=2\n");
}

TEST(SettingsFilePath, FollowsXdgConfigHomeWhenAbsoluteElseHome) {
    // xdg may be null, meaning unset, and a null char pointer must not be streamed, so the message
    // puts a text in its place.
    for (const auto& c : kSettingsFilePathCases)
        EXPECT_EQ(settingsFilePathFrom(c.xdg, c.home), c.path) << (c.xdg ? c.xdg : "(unset)");
    // Without HOME the account's home folder is used: still an absolute path to the same name.
    const std::string fallback = settingsFilePathFrom(nullptr, nullptr);
    // Only the end of the path is compared, because its start depends on the account that runs the
    // test.
    EXPECT_TRUE(fallback.ends_with("/.config/quillo/QUILLO.INI")) << fallback;
}

} // namespace
} // namespace quillo
