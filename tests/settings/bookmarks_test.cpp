// Bookmarks in the settings file: added once per guide and entry, renamed, reordered, removed,
// their fields escaped and read back, and a damaged section read as far as it can be.
#include "settings/bookmarks.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillo {
namespace {

using namespace testing;

Bookmark bookmarkOf(const std::string& path, std::int32_t offset, const std::string& name) {
    return {path, "Guide", offset, "Guide » Menu » Item", BookmarkKind::List, 2, name};
}

std::vector<std::string> names(const Settings& settings) {
    std::vector<std::string> out;
    for (const Bookmark& b : bookmarks(settings))
        out.push_back(b.name);
    return out;
}

TEST(Bookmarks, FieldsSurviveTheirEscapes) {
    const Bookmark cases[] = {
        {"/g/plain.ng", "Plain", 378, "Plain » Menu » Item", BookmarkKind::List, 1, "plain"},
        {"/g/a|b\\c.ng", "Pipes | and \\ back", 1000, "x|y", BookmarkKind::Text, 0, "|\\|"},
        {"/g/été/Überblick.ng", "Guía ñ", 2147483647, "Résumé » Menü", BookmarkKind::Text, 12345,
         "日本語 » ünïcödé"},
        {"/g/ spaced .ng", " blanks ", 400, "  ", BookmarkKind::List, 7, " name "},
        {"/g/tab\there.ng", "line\nbreak", 500, "cr\rhere", BookmarkKind::List, 3, "\x01\x7f"},
        {"/g/x.ng", "", 378, "", BookmarkKind::Text, 0, ""},
        {"/g/s.ng", "\\s\\x41", 378, "\\", BookmarkKind::List, 1, "=; [Section]"},
    };
    for (const Bookmark& c : cases) {
        const std::string line = bookmarkLine(c);
        EXPECT_EQ(line.find_first_of("\t\r\n"), std::string::npos) << line;
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
        const auto read = parseBookmarkLine(line);
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(*read, c) << line;
    }
    // The documented form, byte for byte.
    EXPECT_EQ(bookmarkLine(cases[1]),
              "/g/a\\|b\\\\c.ng|Pipes \\| and \\\\ back|1000|text|0|x\\|y|\\|\\\\\\||");
    EXPECT_EQ(bookmarkLine(cases[3]), "/g/ spaced .ng|\\sblanks\\s|400|list|7|\\s\\s|\\sname\\s|");
    EXPECT_EQ(bookmarkLine(cases[4]), "/g/tab\\x09here.ng|line\\x0Abreak|500|list|3|cr\\x0Dhere|"
                                      "\\x01\\x7F|");
}

TEST(Bookmarks, LinesThatCannotBeReadAreLeftOut) {
    const char* bad[] = {
        "",
        "/g/a.ng|T|378|list|1|w|",           // a field missing
        "/g/a.ng|T|378|list|1|w|n|extra|",   // one too many
        "/g/a.ng|T|378|list|1|w|n",          // cut short: the last field has no end
        "/g/a.ng|T|378|list|1|w|n\\|",       // the end escaped
        "/g/a.ng|T|378|list|1|w|n\\",        // a lone backslash
        "/g/a.ng|T|378|list|1|w|\\q|",       // an unknown escape
        "/g/a.ng|T|378|list|1|w|\\x4|",      // half a byte
        "/g/a.ng|T|378|list|1|w|\\xZZ|",     // no hexadecimal digits
        "/g/a.ng|T|0|list|1|w|n|",           // no entry is at 0
        "/g/a.ng|T|-5|list|1|w|n|",          // nor before it
        "/g/a.ng|T|abc|list|1|w|n|",         // no number
        "/g/a.ng|T|99999999999|list|1|w|n|", // beyond an offset
        "/g/a.ng|T|378|tree|1|w|n|",         // an unknown kind
        "/g/a.ng|T|378|List|1|w|n|",         // kinds are lower case
        "/g/a.ng|T|378|list|-1|w|n|",        // a negative line
        "/g/a.ng|T|378|list||w|n|",          // no line
        "|T|378|list|1|w|n|",                // no guide
    };
    for (const char* line : bad)
        EXPECT_FALSE(parseBookmarkLine(line)) << line;
}

TEST(Bookmarks, ADamagedSectionLosesOnlyTheLinesItCannotRead) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    const std::string file = "[Bookmarks]\n"
                             "Bookmark3=/g/c.ng|C|378|text|0|C|third|\n"
                             "not a line\n"
                             "Bookmark1=/g/a.ng|A|378|list|1|A|first|\n"
                             "BookmarkX=/g/x.ng|X|378|list|1|X|no number|\n"
                             "Other=/g/o.ng|O|378|list|1|O|other key|\n"
                             "Bookmark2=/g/b.ng|B|cut\n"
                             "bookmark10=/g/j.ng|J|400|list|4|J|tenth|\n"
                             "BOOKMARK4= /g/d.ng|D|500|text|9|D|fourth| \n"
                             "[Misc.]\n"
                             "Bookmark5=/g/e.ng|E|378|list|1|E|elsewhere|\n";
    writeText(path, file);
    Settings settings(path);
    EXPECT_EQ(names(settings), (std::vector<std::string>{"first", "third", "fourth", "tenth"}));
    EXPECT_EQ(readText(path), file); // reading writes nothing
    // A change stores what was read, numbered anew, and keeps the other sections.
    renameBookmark(settings, 0, "first renamed");
    const auto text = readText(path).value_or("");
    EXPECT_NE(text.find("Bookmark1=/g/a.ng|A|378|list|1|A|first renamed|\n"
                        "Bookmark2=/g/c.ng|C|378|text|0|C|third|\n"
                        "Bookmark3=/g/d.ng|D|500|text|9|D|fourth|\n"
                        "Bookmark4=/g/j.ng|J|400|list|4|J|tenth|\n"),
              std::string::npos)
        << text;
    // A line that is no key stays, as the settings file keeps such lines everywhere.
    EXPECT_NE(text.find("not a line"), std::string::npos) << text;
    EXPECT_EQ(text.find("cut"), std::string::npos) << text;
    EXPECT_NE(text.find("[Misc.]\nBookmark5=/g/e.ng"), std::string::npos) << text;
}

TEST(Bookmarks, AddedOnceRenamedReorderedRemovedAndStoredAtOnce) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    int told = 0;
    settings.subscribe([&](const SettingChange& change) {
        if (change.isWholeSection(kBookmarksSection)) ++told;
    });
    EXPECT_TRUE(addBookmark(settings, bookmarkOf("/g/a.ng", 378, "a")));
    EXPECT_TRUE(addBookmark(settings, bookmarkOf("/g/a.ng", 500, "a2")));
    EXPECT_TRUE(addBookmark(settings, bookmarkOf("/g/b.ng", 378, "b")));
    EXPECT_EQ(told, 3);
    // The same guide and offset is there already, whatever the other fields say; a path is
    // compared as it is stored, absolute and normalised.
    EXPECT_FALSE(addBookmark(settings, bookmarkOf("/g/a.ng", 378, "again")));
    EXPECT_FALSE(addBookmark(settings, bookmarkOf("/g/x/../a.ng", 500, "again")));
    EXPECT_EQ(told, 3);
    EXPECT_EQ(names(settings), (std::vector<std::string>{"a", "a2", "b"}));

    // Every change is in the file, read by another Settings of the same file.
    const auto stored = [&] { return names(Settings(path)); };
    renameBookmark(settings, 1, "second | renamed");
    renameBookmark(settings, 3, "beyond the list");
    EXPECT_EQ(stored(), (std::vector<std::string>{"a", "second | renamed", "b"}));
    moveBookmarkUp(settings, 2);
    EXPECT_EQ(stored(), (std::vector<std::string>{"a", "b", "second | renamed"}));
    moveBookmarkUp(settings, 0);
    moveBookmarkDown(settings, 2);
    EXPECT_EQ(stored(), (std::vector<std::string>{"a", "b", "second | renamed"}));
    moveBookmarkDown(settings, 0);
    EXPECT_EQ(stored(), (std::vector<std::string>{"b", "a", "second | renamed"}));
    removeBookmark(settings, 1);
    removeBookmark(settings, 5);
    EXPECT_EQ(stored(), (std::vector<std::string>{"b", "second | renamed"}));
    // Removed, the entry can be bookmarked again.
    EXPECT_TRUE(addBookmark(settings, bookmarkOf("/g/a.ng", 378, "back")));
    EXPECT_EQ(stored(), (std::vector<std::string>{"b", "second | renamed", "back"}));
    const std::vector<Bookmark> list = bookmarks(settings);
    EXPECT_EQ(list[1].offset, 500);
    EXPECT_EQ(list[1].guidePath, "/g/a.ng");
}

// A line longer than the settings file hands back would be lost at the next read: its texts
// are shortened, by whole characters, where it belongs first, then the title, then the name.
TEST(Bookmarks, LongTextsAreShortenedToALineThatCanBeRead) {
    TempDir dir;
    Settings settings(dir.path("QUILLO.INI"));
    std::string where, title, name, longName;
    for (int i = 0; i < 600; ++i)
        where += "é";
    for (int i = 0; i < 100; ++i)
        title += "ü";
    for (int i = 0; i < 200; ++i)
        name += "名";
    for (int i = 0; i < 500; ++i)
        longName += "名";
    Bookmark b = bookmarkOf(dir.path("a.ng"), 378, name);
    b.where = where;
    b.guideTitle = title;
    ASSERT_TRUE(addBookmark(settings, b));
    const auto isPrefixOf = [](const std::string& part, const std::string& whole) {
        return whole.compare(0, part.size(), part) == 0;
    };
    std::vector<Bookmark> read = bookmarks(settings);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, name);
    EXPECT_EQ(read[0].guideTitle, title);
    EXPECT_LT(read[0].where.size(), where.size());
    EXPECT_GT(read[0].where.size(), 0u);
    EXPECT_EQ(read[0].where.size() % 2, 0u); // "é" is two bytes: no character is cut in two
    EXPECT_TRUE(isPrefixOf(read[0].where, where));
    EXPECT_LE(bookmarkLine(read[0]).size(), kMaxIniValueLength);

    renameBookmark(settings, 0, longName);
    read = bookmarks(settings);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].where, "");
    EXPECT_EQ(read[0].guideTitle, "");
    EXPECT_EQ(read[0].name.size() % 3, 0u);
    EXPECT_TRUE(isPrefixOf(read[0].name, longName));
    EXPECT_GT(read[0].name.size(), 900u);
    EXPECT_LE(bookmarkLine(read[0]).size(), kMaxIniValueLength);
}

TEST(Bookmarks, ListedForScriptsOnePerLine) {
    const std::vector<Bookmark> list = {
        {"/g/a.ng", "A", 378, "A » Menu » Item", BookmarkKind::List, 2, "first"},
        {"/g/tab\tb.ng", "B", 900, "line\nbreak", BookmarkKind::Text, 17, "c|r\r"},
    };
    EXPECT_EQ(bookmarkListing(list), "1\t/g/a.ng\t378\tlist\t2\tA » Menu » Item\tfirst\n"
                                     "2\t/g/tab b.ng\t900\ttext\t17\tline break\tc|r \n");
    EXPECT_EQ(bookmarkListing({}), "");
}

} // namespace
} // namespace quillo
