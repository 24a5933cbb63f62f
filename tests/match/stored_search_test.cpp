// The search on stored bytes finds exactly what the search of the decoded text finds: random
// guides with escapes and blank runs inside words, random patterns, every option.
#include "guide-writer/guide_writer.h"
#include "guide/ng_file.h"
#include "guide/oem.h"
#include "guide/record_layout.h"
#include "match/guide_search.h"
#include "support/random_guide.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillo {
namespace {

using namespace testing;

/// A pattern: a piece of a word, often in another case, or a few random characters.
std::u16string randomPattern(RandomGuide& random, const CodePageTable& table) {
    // Written as stored bytes, not as text: "\x81" and "\x9a" lie above ASCII, so the code page in
    // use decides which character they become. The doubled blank and the caret pieces aim at the
    // places where stored bytes and decoded text can differ.
    static const std::string pieces[] = {"ab", "Ab", "ba", "a b", "a  b", "c_d",  "x", "ab1",
                                         "^",  "^b", "AB", "b a", "\x81", "\x9a", " ", "  "};
    // The upper bound handed to pick is the last valid index, 15 for these 16 pieces.
    constexpr int kLast = static_cast<int>(std::size(pieces)) - 1;
    std::string oem = pieces[static_cast<std::size_t>(random.pick(0, kLast))];
    // When the pick gives 0 a second piece is appended, so a pattern can cross a word's edge: "ab"
    // and " " make "ab ", "^" and "^b" make "^^b".
    if (random.pick(0, 3) == 0) oem += pieces[static_cast<std::size_t>(random.pick(0, kLast))];
    std::u16string out;
    // The cast to an unsigned byte matters where char is signed: '\x9a' would otherwise be the
    // index -102 instead of 154.
    for (const char c : oem)
        out += table[static_cast<std::uint8_t>(c)];
    return out;
}

// Checks that the search of the stored bytes finds the hits of the decoded search of `ng`, in
// a copy of its bytes `bytes` and in the bytes the guide holds itself; adds their number to
// `hits`.
void addHitsFoundAlike(const NgFile& ng, const std::vector<std::uint8_t>& bytes,
                       const Matcher& matcher, const SearchScope& scope, const CodePageTable* table,
                       const std::string& what, std::size_t& hits) {
    std::vector<Hit> decoded;
    searchGuide(ng, matcher, scope, {}, [&](Hit&& h) { decoded.push_back(std::move(h)); });
    // The table has to be the one `ng` was opened with, or the stored bytes would stand for other
    // characters than the decoded text shows.
    const StoredGuideSearch search(matcher, scope, table);
    // One search object runs over both byte ranges, so anything left behind by the first run would
    // show as a difference in the second.
    for (const Bytes file : {Bytes(bytes.data(), bytes.size()), ng.storedBytes()}) {
        std::vector<Hit> stored;
        search.search(ng, file, {}, [&](Hit&& h) { stored.push_back(std::move(h)); });
        // Vectors compare element by element, so the hits must also come in the same order. A
        // failure returns from this helper alone, which is why the callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(stored, decoded) << what;
    }
    // Reached when both comparisons held. The decoded hits are added once, not once for each byte
    // range.
    hits += decoded.size();
}

TEST(StoredSearch, FindsExactlyTheHitsOfTheDecodedSearch) {
    std::size_t hits = 0;
    // 300 guides with 12 patterns make 3600 comparisons. The seed goes into the failure message,
    // so a failing guide can be built again by itself.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        RandomGuide random(seed);
        // The guide and its patterns draw from the same generator, so an added or removed pick
        // shifts whatever is drawn after it and changes the later patterns of that seed.
        const auto bytes = random.build();
        // latin1() shows the terminator's byte as U+0000, not as a blank as the code pages do.
        const CodePageTable* tables[] = {codePageTable(437), codePageTable(850), codePageTable(866),
                                         &latin1()};
        // Seeds take the tables in turn: 1 gives 850, 2 gives 866, 3 gives latin1 and 4 gives 437,
        // so each table serves 75 of the 300 guides.
        const CodePageTable* table = tables[seed % 4];
        NgFile ng = NgFile::fromBytes(bytes, table);
        ASSERT_TRUE(ng.open());
        for (int p = 0; p < 12; ++p) {
            MatchOptions options;
            options.matchCase = random.pick(0, 1) == 1;
            options.wholeWords = random.pick(0, 3) == 0;
            SearchScope scope;
            scope.listsOnly = random.pick(0, 3) == 0;
            const std::u16string pattern = randomPattern(random, *table);
            // std::get throws std::bad_variant_access if compile returned its other alternative,
            // so a pattern that does not compile ends the test instead of being passed over.
            const auto matcher = std::get<Matcher>(Matcher::compile(pattern, options));
            // Without this wrapper a mismatch would leave only the helper, and the loops would go
            // on to report one failure after another.
            ASSERT_NO_FATAL_FAILURE(addHitsFoundAlike(
                ng, bytes, matcher, scope, table,
                "seed " + std::to_string(seed) + " pattern " + std::to_string(p), hits));
        }
    }
    // The patterns are such that many of them match: the comparison is not of empty lists.
    EXPECT_GT(hits, 3000U);
}

/// A regular expression over the random guides' words: most require some character, which the
/// search then looks for in the stored bytes; a few require none.
std::u16string randomExpression(RandomGuide& random) {
    // Each entry has to compile, because the caller takes the Matcher out with std::get. `\x{81}`
    // names the character U+0081, not the stored byte 0x81, which code page 437 shows as U+00FC.
    // `(?i)` and `(?-i)` override the matchCase option from inside the pattern, and `(?=b)`
    // matches without consuming a character.
    static const char16_t* const expressions[] = {u"a.b",
                                                  u"[ab]+1",
                                                  u"b\\s+a",
                                                  u"(?i)AB",
                                                  u"x|ab",
                                                  u"^a",
                                                  u"b$",
                                                  u"\\^b",
                                                  u"a{2}",
                                                  u"\\x{81}",
                                                  u"c_?d",
                                                  u"(?-i)B",
                                                  u"a\\b",
                                                  u"\\w+x",
                                                  u"[^a]b",
                                                  u"(?=b)",
                                                  u"b(?=a)",
                                                  u"(?<=a)b",
                                                  u"^ +$",
                                                  u"1|2",
                                                  u"a|b",
                                                  u"\\d",
                                                  u"\\x{9a}",
                                                  u"[a-c]",
                                                  u"[\\x{400}-\\x{4ff}]a",
                                                  u"[\\x{100}-\\x{ffff}]b",
                                                  u"[\\x{80}-\\x{ff}]+b"};
    constexpr int kLast = static_cast<int>(std::size(expressions)) - 1;
    return expressions[random.pick(0, kLast)];
}

TEST(StoredSearch, RegularExpressionsFindExactlyTheHitsOfTheDecodedSearch) {
    std::size_t hits = 0;
    // 200 guides with 8 expressions make 1600 comparisons.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        RandomGuide random(seed);
        const auto bytes = random.build();
        const CodePageTable* tables[] = {codePageTable(437), codePageTable(850), codePageTable(866),
                                         &latin1()};
        const CodePageTable* table = tables[seed % 4];
        NgFile ng = NgFile::fromBytes(bytes, table);
        ASSERT_TRUE(ng.open());
        for (int p = 0; p < 8; ++p) {
            MatchOptions options;
            options.syntax = PatternSyntax::Regex;
            options.matchCase = random.pick(0, 1) == 1;
            options.wholeWords = random.pick(0, 3) == 0;
            SearchScope scope;
            scope.listsOnly = random.pick(0, 3) == 0;
            // Unlike a literal pattern, an expression does not pass through the code page: its
            // ranges speak of Unicode characters, so the same expression can match different bytes
            // under different tables.
            const std::u16string pattern = randomExpression(random);
            const auto matcher = std::get<Matcher>(Matcher::compile(pattern, options));
            ASSERT_NO_FATAL_FAILURE(addHitsFoundAlike(
                ng, bytes, matcher, scope, table,
                "seed " + std::to_string(seed) + " pattern " + std::to_string(p), hits));
        }
    }
    EXPECT_GT(hits, 3000U);
}

TEST(StoredSearch, RegularExpressionsStartWhereTheCodePageShowsTheirCharacters) {
    // Lines without escapes, whose stored bytes alone tell what they may start a match with:
    // 0x9A is U+00DC in code page 437 and U+042A in 866.
    GuideWriter w;
    // The literals are split after "\x9a" because a hex escape takes in all hex digits that
    // follow: "\x9aab" would be read as one oversized escape, not as a byte followed by "ab".
    const int list = w.addShort({{"\x9a"
                                  "ab",
                                  {}},
                                 {"xab", {}},
                                 {"\x9a"
                                  "b",
                                  {}}});
    // The menu item's target is the list, which makes the list reachable from the guide's menu.
    w.addMenu({"M", {{"Go", Target::to(list)}}, {}, {}});
    struct Case {
        int codePage;
        std::u16string pattern;
        std::size_t hits;
    };
    // With 866 the first line reads U+042A, "ab", so the range 400 to 4ff followed by "a" matches
    // once; the third line has "b" there and does not match. With 437 the same byte is U+00DC,
    // which only the range 80 to ff takes in. In the last row U+00FC and U+044A are the lower case
    // of those characters, so `(?i)` finds the first line, and "xab" gives the second hit.
    const Case cases[] = {
        {437, u"[\\x{400}-\\x{4ff}]a", 0},  {866, u"[\\x{400}-\\x{4ff}]a", 1},
        {437, u"[\\x{100}-\\x{ffff}]a", 0}, {866, u"[\\x{100}-\\x{ffff}]a", 1},
        {437, u"[\\x{80}-\\x{ff}]a", 1},    {866, u"[\\x{80}-\\x{ff}]a", 0},
        {437, u"(?i)[\\x{fc}x]A", 2},       {866, u"(?i)[\\x{44a}x]A", 2},
    };
    for (const auto& c : cases) {
        const CodePageTable* table = codePageTable(c.codePage);
        NgFile ng = NgFile::fromBytes(w.build(), table);
        ASSERT_TRUE(ng.open());
        const auto matcher =
            std::get<Matcher>(Matcher::compile(c.pattern, {PatternSyntax::Regex, true, false}));
        std::vector<Hit> stored;
        // The count is checked against a number worked out by hand, not against the decoded
        // search, so a mistake common to both searches would show here.
        StoredGuideSearch(matcher, {}, table).search(ng, ng.storedBytes(), {}, [&](Hit&& h) {
            stored.push_back(std::move(h));
        });
        // EXPECT lets the remaining rows run after a failure; the code page and pattern in the
        // message tell which row it was.
        EXPECT_EQ(stored.size(), c.hits) << c.codePage << " " << toUtf8(c.pattern);
    }
}

// A line a walk handed on: its entry, its number, its text.
struct WalkedLine {
    std::int32_t offset;
    int number;
    // Holds its own copy of the text, so the line can be compared long after the handler that
    // received it has returned.
    std::u16string text;
    // Compares all three members: the same text at another entry or line number counts as a
    // different line.
    bool operator==(const WalkedLine&) const = default;
};

TEST(StoredSearch, PiecesOfTheWalkTogetherHandOnWhatTheWholeWalkDoes) {
    std::size_t matched = 0;
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        RandomGuide random(seed);
        const auto bytes = random.build();
        const CodePageTable* table = seed % 3 == 0 ? &latin1() : codePageTable(437);
        NgFile ng = NgFile::fromBytes(bytes, table);
        ASSERT_TRUE(ng.open());
        for (int p = 0; p < 6; ++p) {
            MatchOptions options;
            // Odd values of p give regular expressions and even ones literal patterns.
            if (p % 2 == 1) options.syntax = PatternSyntax::Regex;
            options.matchCase = random.pick(0, 1) == 1;
            SearchScope scope;
            scope.listsOnly = random.pick(0, 3) == 0;
            const std::u16string pattern =
                p % 2 == 1 ? randomExpression(random) : randomPattern(random, *table);
            const auto matcher = std::get<Matcher>(Matcher::compile(pattern, options));
            const StoredGuideSearch search(matcher, scope, table);
            // True for p of 4 and 5, so the walk of every entry is tried with one literal pattern
            // and one expression, and the search for lines with the other four.
            const bool everyEntry = p >= 4; // as -v walks
            // The lines that match (or, of every entry, all lines), in the order handed on.
            std::vector<WalkedLine> whole, pieces;
            // Builds two handlers that append to the same vector, so the order between lines
            // handed on singly and lines from whole entries is kept and compared too.
            const auto handlers = [&](std::vector<WalkedLine>& to) {
                // `take` is local to this lambda and is therefore copied into both handlers. What
                // it refers to, the target vector and the matcher, belongs to the loop body and
                // outlives them.
                const auto take = [&to, &matcher, everyEntry](std::int32_t offset,
                                                              const EntryLine& line) {
                    // An entry handed on whole can hold lines that do not match. Testing each line
                    // again reduces both ways of handing on to the same list.
                    if (everyEntry || matcher.find(line.text))
                        to.push_back({offset, line.number, std::u16string(line.text)});
                    return true;
                };
                const EntryHandler onEntry = [take](const NgEntry& entry) {
                    return forEachLine(entry,
                                       [&](const EntryLine& l) { return take(entry.offset(), l); });
                };
                const LineHandler onLine = [take](const LineRecord& record, const EntryLine& l) {
                    return take(record.offset, l);
                };
                return std::pair(onEntry, onLine);
            };
            const auto [wholeEntry, wholeLine] = handlers(whole);
            if (everyEntry)
                search.walkEntries(ng, ng.storedBytes(), {}, wholeEntry);
            else
                search.searchLines(ng, ng.storedBytes(), {}, wholeEntry, wholeLine);
            // The order is worked out once and then cut into slices; it needs the same everyEntry
            // as the whole walk, or the two would cover different entries.
            const auto walk = search.walkOrder(ng, ng.storedBytes(), everyEntry, {});
            const auto [pieceEntry, pieceLine] = handlers(pieces);
            // At least 1, since a size of 0 would keep the loop below from advancing.
            const std::size_t size = static_cast<std::size_t>(random.pick(1, 4));
            // The last slice may reach past the list: 10 offsets in pieces of 4 give 0 to 4, 4 to
            // 8 and 8 to 12, so searchPiece has to accept an end beyond the size.
            for (std::size_t from = 0; from < walk.offsets.size(); from += size)
                EXPECT_TRUE(search.searchPiece(ng, ng.storedBytes(), walk, from, from + size, {},
                                               pieceEntry, pieceLine));
            ASSERT_EQ(pieces, whole) << "seed " << seed << " pattern " << p;
            matched += whole.size();
        }
    }
    EXPECT_GT(matched, 1000U);
}

TEST(StoredSearch, RecordLayoutLeadsWhereTheEntryDoes) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        RandomGuide random(seed);
        const auto bytes = random.build();
        NgFile ng = NgFile::fromBytes(bytes);
        ASSERT_TRUE(ng.open());
        // Steps of 7 pay no heed to where records begin, so both readers are also given bytes that
        // were not written as a record header and must still agree on them.
        for (std::int32_t offset = kFirstRecord; static_cast<std::size_t>(offset) < bytes.size();
             offset += 7) {
            // A fresh layout for each offset, so that links read at one offset cannot be mistaken
            // for those of the next.
            RecordLayout layout;
            const bool read = readRecordLayout(Bytes(bytes.data(), bytes.size()), offset, layout);
            // A header that ends exactly at the end of the bytes is still read; one byte further
            // and the read must fail. entryAt is not asked in that case.
            if (static_cast<std::size_t>(offset) + kRecordHeaderSize > bytes.size()) {
                EXPECT_FALSE(read);
                continue;
            }
            ASSERT_TRUE(read);
            const NgEntry entry = ng.entryAt(offset);
            EXPECT_EQ(layout.isShort, entry.isShort());
            EXPECT_EQ(layout.menu, entry.menu()) << offset;
            EXPECT_EQ(layout.menuItem, entry.menuItem()) << offset;
            // The expected links in the order the layout must list them: items or see-also
            // targets, then previous, then next. Absent ones are left out, while repeated ones
            // stay.
            std::vector<std::int32_t> links;
            for (const auto o : entry.isShort() ? entry.itemOffsets() : entry.seeAlsoOffsets())
                if (o != kNoEntry) links.push_back(o);
            if (entry.previous() != kNoEntry) links.push_back(entry.previous());
            if (entry.next() != kNoEntry) links.push_back(entry.next());
            EXPECT_EQ(layout.links, links) << offset;
        }
    }
}

} // namespace
} // namespace quillo
