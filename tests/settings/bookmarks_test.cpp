// Bookmarks in the settings file: added once per guide and entry, renamed, reordered, removed,
// their fields escaped and read back, and a damaged section read as far as it can be.
#include "settings/bookmarks.h"

#include "concurrent_jobs.h"
#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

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
    EXPECT_EQ(renameBookmark(settings, {"/g/a.ng", 378}, "first renamed"), BookmarkChange::Done);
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
    constexpr auto done = BookmarkChange::Done;
    EXPECT_EQ(addBookmark(settings, bookmarkOf("/g/a.ng", 378, "a")), done);
    EXPECT_EQ(addBookmark(settings, bookmarkOf("/g/a.ng", 500, "a2")), done);
    EXPECT_EQ(addBookmark(settings, bookmarkOf("/g/b.ng", 378, "b")), done);
    EXPECT_EQ(told, 3);
    // The same guide and offset is there already, whatever the other fields say; a path is
    // compared as it is stored, absolute and normalised.
    EXPECT_EQ(addBookmark(settings, bookmarkOf("/g/a.ng", 378, "again")),
              BookmarkChange::AlreadyThere);
    EXPECT_EQ(addBookmark(settings, bookmarkOf("/g/x/../a.ng", 500, "again")),
              BookmarkChange::AlreadyThere);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(names(settings), (std::vector<std::string>{"a", "a2", "b"}));

    // Every change is in the file, read by another Settings of the same file.
    const auto stored = [&] { return names(Settings(path)); };
    const BookmarkId a{"/g/a.ng", 378}, a2{"/g/a.ng", 500}, b{"/g/b.ng", 378};
    EXPECT_EQ(renameBookmark(settings, a2, "second | renamed"), done);
    EXPECT_EQ(renameBookmark(settings, {"/g/a.ng", 379}, "not there"), BookmarkChange::Gone);
    EXPECT_EQ(stored(), (std::vector<std::string>{"a", "second | renamed", "b"}));
    EXPECT_EQ(moveBookmarkUp(settings, b), done);
    EXPECT_EQ(stored(), (std::vector<std::string>{"a", "b", "second | renamed"}));
    told = 0;
    EXPECT_EQ(moveBookmarkUp(settings, a), done);
    EXPECT_EQ(moveBookmarkDown(settings, a2), done);
    EXPECT_EQ(told, 0); // nothing to move at either end, nothing written
    EXPECT_EQ(stored(), (std::vector<std::string>{"a", "b", "second | renamed"}));
    EXPECT_EQ(moveBookmarkDown(settings, a), done);
    EXPECT_EQ(stored(), (std::vector<std::string>{"b", "a", "second | renamed"}));
    EXPECT_EQ(removeBookmark(settings, a), done);
    EXPECT_EQ(removeBookmark(settings, a), BookmarkChange::Gone);
    EXPECT_EQ(stored(), (std::vector<std::string>{"b", "second | renamed"}));
    // Removed, the entry can be bookmarked again.
    EXPECT_EQ(addBookmark(settings, bookmarkOf("/g/a.ng", 378, "back")), done);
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
    ASSERT_EQ(addBookmark(settings, b), BookmarkChange::Done);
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

    EXPECT_EQ(renameBookmark(settings, bookmarkId(read[0]), longName), BookmarkChange::Done);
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

// A name, a path or a place that holds control characters cannot steer the terminal the
// listing is written to: they are shown escaped, other characters as they are.
TEST(Bookmarks, ListingShowsControlCharactersEscaped) {
    const struct {
        std::string field, shown;
    } cases[] = {
        {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {"\x1b[2J\x1b[31mred", "\\x1B[2J\\x1B[31mred"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7F"},
        {"csi \xc2\x9b"
         "31m",
         "csi \\xC2\\x9B31m"},                          // U+009B, the one-byte CSI
        {"next \xc2\x85 line", "next \\xC2\\x85 line"}, // U+0085
        {"é ü 名 \xc2\xa0", "é ü 名 \xc2\xa0"},         // no control: as it is
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases) {
        const std::string listing = bookmarkListing(
            {{"/g/" + c.field, c.field, 378, c.field, BookmarkKind::List, 1, c.field}});
        EXPECT_EQ(listing,
                  "1\t/g/" + c.shown + "\t378\tlist\t1\t" + c.shown + "\t" + c.shown + "\n")
            << c.shown;
    }
}

// Whatever addBookmark() or renameBookmark() says is stored reads back as it was given; what
// cannot be kept so is refused and nothing is written.
TEST(Bookmarks, WhatCannotBeReadBackIsRefused) {
#ifdef _WIN32
    GTEST_SKIP() << kPosixPathCases;
#endif
    const std::string controls(300, '\x01');
    const struct {
        const char* what;
        Bookmark bookmark;
        BookmarkChange change;
    } cases[] = {
        {"a path of 1,030 bytes", bookmarkOf("/g/" + std::string(1027, 'p'), 378, "n"),
         BookmarkChange::Unstorable},
        {"a path of 300 control bytes", bookmarkOf("/g/" + controls, 378, "n"),
         BookmarkChange::Unstorable},
        {"no entry at 0", bookmarkOf("/g/a.ng", 0, "n"), BookmarkChange::Unstorable},
        {"a negative line",
         {"/g/a.ng", "T", 378, "W", BookmarkKind::List, -1, "n"},
         BookmarkChange::Unstorable},
        {"a path of 900 bytes", bookmarkOf("/g/" + std::string(897, 'p'), 378, "n"),
         BookmarkChange::Done},
        {"a path of 200 control bytes", bookmarkOf("/g/" + controls.substr(100), 378, "n"),
         BookmarkChange::Done},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        Settings settings(path);
        EXPECT_EQ(addBookmark(settings, c.bookmark), c.change) << c.what;
        const std::vector<Bookmark> read = bookmarks(Settings(path));
        if (c.change != BookmarkChange::Done) {
            EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
            continue;
        }
        ASSERT_EQ(read.size(), 1u) << c.what;
        EXPECT_EQ(read[0].guidePath, c.bookmark.guidePath) << c.what;
        EXPECT_EQ(read[0].name, c.bookmark.name) << c.what;
        // A long name is shortened to what fits beside the path, and still reads back.
        EXPECT_EQ(renameBookmark(settings, bookmarkId(read[0]), std::string(2000, 'n')),
                  BookmarkChange::Done)
            << c.what;
        const std::vector<Bookmark> renamed = bookmarks(Settings(path));
        ASSERT_EQ(renamed.size(), 1u) << c.what;
        EXPECT_GT(renamed[0].name.size(), 0u) << c.what;
    }
}

// A line edited by hand with raw control bytes reads, and stays as it is when another bookmark
// changes: written anew, escaped, it would grow fourfold beyond what a read gives back.
TEST(Bookmarks, AHandEditedLineIsKeptAsItIsThroughOtherChanges) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    const std::string raw(300, '\x02');
    const std::string line = "/g/raw.ng|Raw|378|list|1|" + raw + "|raw " + raw + "|";
    ASSERT_LE(line.size(), kMaxIniValueLength);
    writeText(path, "[Bookmarks]\nBookmark1=" + line + "\n");
    Settings settings(path);
    ASSERT_EQ(names(settings), std::vector<std::string>{"raw " + raw});
    EXPECT_EQ(addBookmark(settings, bookmarkOf(dir.path("b.ng"), 400, "b")), BookmarkChange::Done);
    EXPECT_EQ(moveBookmarkUp(settings, {dir.path("b.ng"), 400}), BookmarkChange::Done);
    EXPECT_EQ(names(Settings(path)), (std::vector<std::string>{"b", "raw " + raw}));
    EXPECT_NE(readText(path).value_or("").find("Bookmark2=" + line + "\n"), std::string::npos);
}

// An edit names its bookmark by guide and entry: when another Quillo removed or moved some in
// between, it changes the one it names or, when that one is gone, nothing.
TEST(Bookmarks, EditsChangeTheBookmarkTheyNameOrNothing) {
#ifdef _WIN32
    GTEST_SKIP() << kPosixPathCases;
#endif
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings mine(path), other(path);
    for (const char* name : {"a", "b", "c", "d"})
        ASSERT_EQ(addBookmark(mine, bookmarkOf(std::string("/g/") + name + ".ng", 378, name)),
                  BookmarkChange::Done);
    const std::vector<Bookmark> shown = bookmarks(mine); // what my dialog shows
    ASSERT_EQ(removeBookmark(other, bookmarkId(shown[0])), BookmarkChange::Done);
    ASSERT_EQ(moveBookmarkDown(other, bookmarkId(shown[1])), BookmarkChange::Done);
    // Now c, b, d: my second row, b, is removed, not the one now second.
    EXPECT_EQ(removeBookmark(mine, bookmarkId(shown[1])), BookmarkChange::Done);
    EXPECT_EQ(names(mine), (std::vector<std::string>{"c", "d"}));
    const std::string before = readText(path).value_or("");
    const BookmarkId gone = bookmarkId(shown[0]);
    EXPECT_EQ(renameBookmark(mine, gone, "renamed"), BookmarkChange::Gone);
    EXPECT_EQ(moveBookmarkUp(mine, gone), BookmarkChange::Gone);
    EXPECT_EQ(moveBookmarkDown(mine, gone), BookmarkChange::Gone);
    EXPECT_EQ(removeBookmark(mine, gone), BookmarkChange::Gone);
    EXPECT_EQ(readText(path).value_or(""), before);
    EXPECT_EQ(moveBookmarkDown(mine, bookmarkId(shown[2])), BookmarkChange::Done);
    EXPECT_EQ(names(Settings(path)), (std::vector<std::string>{"d", "c"}));
}

// Two Quillos changing bookmarks at the same time, each through the settings file's lock:
// adding, renaming, moving and removing keep what the other did.
TEST(Bookmarks, ChangesOfTwoProcessesAtOnceKeepEachOthers) {
    TempDir dir;
    const std::string path = dir.path("cfg/QUILLO.INI");
    constexpr int kEach = 150;
    const auto guide = [&dir](int job) { return dir.path("job" + std::to_string(job) + ".ng"); };
    const auto adds = [&](int job) {
        return [&, job] {
            Settings settings(path);
            for (int i = 1; i <= kEach; ++i)
                if (addBookmark(settings, bookmarkOf(guide(job), 100 + i, std::to_string(i))) !=
                    BookmarkChange::Done)
                    throw std::runtime_error("not added");
        };
    };
    ASSERT_TRUE(ConcurrentJobs({adds(0), adds(1)}).succeeded());
    const std::vector<Bookmark> added = bookmarks(Settings(path));
    EXPECT_EQ(added.size(), 2u * kEach);

    // One removes its odd ones and moves its others up; the other renames all of its own.
    const auto removesAndMoves = [&] {
        Settings settings(path);
        for (int i = 1; i <= kEach; ++i) {
            const BookmarkId id{guide(0), 100 + i};
            if ((i % 2 == 1 ? removeBookmark(settings, id) : moveBookmarkUp(settings, id)) !=
                BookmarkChange::Done)
                throw std::runtime_error("not changed");
        }
    };
    const auto renames = [&] {
        Settings settings(path);
        for (int i = 1; i <= kEach; ++i)
            if (renameBookmark(settings, {guide(1), 100 + i}, "renamed") != BookmarkChange::Done)
                throw std::runtime_error("not renamed");
    };
    ASSERT_TRUE(ConcurrentJobs({removesAndMoves, renames}).succeeded());
    int first = 0, renamed = 0;
    for (const Bookmark& b : bookmarks(Settings(path))) {
        if (b.guidePath == guide(0)) first += b.offset % 2 == 0 ? 1 : 100;
        if (b.guidePath == guide(1)) renamed += b.name == "renamed" ? 1 : 100;
    }
    EXPECT_EQ(first, kEach / 2);
    EXPECT_EQ(renamed, kEach);
}

} // namespace
} // namespace quillo
