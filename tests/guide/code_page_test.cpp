// The DOS code pages a guide can be read with: the tables, glibc's iconv as a second opinion,
// and every text of a guide going through the table it was opened with.
#include "guide/oem.h"
#include "guide_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace quillo {
namespace {

using namespace testing;

constexpr char16_t kUndefined = 0xFFFD;

// The bytes each code page leaves undefined; the others have none.
const std::map<int, std::set<unsigned>> kHoles = {{857, {0xD5, 0xE7, 0xF2}}};

std::set<unsigned> holesOf(int codePage) {
    const auto it = kHoles.find(codePage);
    return it == kHoles.end() ? std::set<unsigned>() : it->second;
}

TEST(CodePages, TheSupportedNumbersHaveTablesAndOthersNone) {
    const std::vector<int> numbers(supportedCodePages().begin(), supportedCodePages().end());
    EXPECT_EQ(numbers, (std::vector<int>{437, 850, 852, 857, 860, 863, 865, 866}));
    EXPECT_EQ(codePageTable(kDefaultCodePage), &cp437());
    std::set<const CodePageTable*> tables;
    for (const int n : numbers) {
        ASSERT_NE(codePageTable(n), nullptr) << n;
        EXPECT_TRUE(tables.insert(codePageTable(n)).second) << n << " shares a table";
    }
    for (const int n : {0, -437, 1, 436, 438, 851, 1251, 1252, 65001, 20866})
        EXPECT_EQ(codePageTable(n), nullptr) << n;
}

TEST(CodePages, EveryTableMapsEachByteToOneCharacterOfItsOwn) {
    for (const int n : supportedCodePages()) {
        SCOPED_TRACE(n);
        const CodePageTable& table = *codePageTable(n);
        ASSERT_EQ(table.size(), 256u);
        for (const char16_t c : table)
            EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF) << int(c);
        // The control codes and 0x7F are the same picture characters in every code page.
        for (const unsigned b : {0x00u, 0x01u, 0x0Du, 0x1Au, 0x1Fu, 0x20u, 0x41u, 0x7Eu, 0x7Fu})
            EXPECT_EQ(table[b], cp437()[b]) << b;
        EXPECT_TRUE(std::equal(table.begin(), table.begin() + 128, cp437().begin()));

        const std::set<unsigned> holes = holesOf(n);
        std::set<char16_t> upper;
        for (unsigned b = 0x80; b < 0x100; ++b) {
            if (holes.count(b)) {
                EXPECT_EQ(table[b], kUndefined) << b;
                continue;
            }
            EXPECT_NE(table[b], kUndefined) << b;
            EXPECT_GE(table[b], 0x80) << "byte " << b << " maps into ASCII";
            EXPECT_TRUE(upper.insert(table[b]).second) << "byte " << b << " repeats a character";
        }
    }
}

TEST(CodePages, Characters) {
    struct Case {
        int codePage;
        unsigned byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {850, 0x9B, u'ø'}, {850, 0x9D, u'Ø'},       {850, 0x9E, u'×'}, {850, 0xB5, u'Á'},
        {850, 0xE1, u'ß'}, {850, 0xFF, u'\u00A0'},  {852, 0x88, u'ł'}, {852, 0x9D, u'Ł'},
        {852, 0xA4, u'Ą'}, {852, 0xA5, u'ą'},       {852, 0xA6, u'Ž'}, {852, 0xA7, u'ž'},
        {852, 0xE0, u'Ó'}, {852, 0xE6, u'Š'},       {852, 0xE7, u'š'}, {857, 0x8D, u'ı'},
        {857, 0x98, u'İ'}, {857, 0x9E, u'Ş'},       {857, 0x9F, u'ş'}, {857, 0xA6, u'Ğ'},
        {857, 0xA7, u'ğ'}, {857, 0xD5, kUndefined}, {860, 0x84, u'ã'}, {860, 0x8E, u'Ã'},
        {860, 0x94, u'õ'}, {860, 0x99, u'Õ'},       {860, 0x86, u'Á'}, {863, 0x84, u'Â'},
        {863, 0x86, u'¶'}, {863, 0x8D, u'‗'},       {863, 0x8E, u'À'}, {865, 0x9B, u'ø'},
        {865, 0x9D, u'Ø'}, {865, 0xAF, u'¤'},       {865, 0xB0, u'░'}, {866, 0x80, u'А'},
        {866, 0x9F, u'Я'}, {866, 0xA0, u'а'},       {866, 0xAF, u'п'}, {866, 0xE0, u'р'},
        {866, 0xEF, u'я'}, {866, 0xF0, u'Ё'},       {866, 0xF1, u'ё'}, {866, 0xFC, u'№'},
        {866, 0xB0, u'░'}, {866, 0xC4, u'─'},
    };
    for (const Case& c : cases) {
        const CodePageTable* table = codePageTable(c.codePage);
        ASSERT_NE(table, nullptr) << c.codePage;
        EXPECT_EQ(int((*table)[c.byte]), int(c.unicode)) << c.codePage << " byte " << c.byte;
    }
    const std::string russian = "\x8F\xE0\xA8\xA2\xA5\xE2"; // "Привет" in 866
    EXPECT_EQ(oemToUnicode(russian, *codePageTable(866)), u"Привет");
}

/// What glibc's iconv makes of `bytes` in code page `name` as UTF-16, leaving out the bytes it
/// has no character for; nothing when iconv cannot be run or lacks the code page.
std::optional<std::u16string> iconvText(const TempDir& dir, const std::string& name,
                                        const std::vector<std::uint8_t>& bytes) {
    const std::string input = dir.write(name + ".in", bytes);
    const std::string command = "iconv -c -f " + name + " -t UTF-16LE '" + input + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    if (out.empty() || out.size() % 2 != 0) return std::nullopt;
    (void)status; // -c makes iconv end with 1 when it left bytes out
    std::u16string text;
    for (std::size_t i = 0; i < out.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(out[i]) |
                                      static_cast<unsigned char>(out[i + 1]) << 8);
    return text;
}

TEST(CodePages, UpperHalvesAgreeWithIconv) {
    const std::map<int, std::string> names = {{437, "IBM437"}, {850, "IBM850"}, {852, "IBM852"},
                                              {857, "IBM857"}, {860, "IBM860"}, {863, "IBM863"},
                                              {865, "IBM865"}, {866, "CP866"}};
    TempDir dir;
    std::vector<std::uint8_t> upper;
    for (unsigned b = 0x80; b < 0x100; ++b)
        upper.push_back(static_cast<std::uint8_t>(b));
    std::vector<std::string> missing;
    for (const int n : supportedCodePages()) {
        SCOPED_TRACE(n);
        const std::string& name = names.at(n);
        if (iconvText(dir, name, {'A'}) != u"A") {
            missing.push_back(name);
            continue;
        }
        std::u16string expected;
        for (unsigned b = 0x80; b < 0x100; ++b)
            if ((*codePageTable(n))[b] != kUndefined) expected += (*codePageTable(n))[b];
        EXPECT_EQ(iconvText(dir, name, upper), expected);
    }
    if (!missing.empty()) {
        std::string list;
        for (const std::string& name : missing)
            list += " " + name;
        GTEST_SKIP() << "iconv cannot be run or does not know:" << list;
    }
}

// Bytes first to last; callers leave out 0xFF, which starts a blank run inside a record string.
std::string byteRange(unsigned first, unsigned last) {
    std::string s;
    for (unsigned b = first; b <= last; ++b)
        s += static_cast<char>(b);
    return s;
}

std::u16string through(const CodePageTable& table, const std::string& oem) {
    std::u16string out;
    for (const char c : oem)
        out += table[static_cast<unsigned char>(c)];
    return out;
}

TEST(CodePages, EveryTextOfAGuideGoesThroughItsTable) {
    // The bytes 0x80 to 0xFE spread over every kind of text a guide holds.
    const std::string title = byteRange(0x80, 0x9F), credit = byteRange(0xA0, 0xBF),
                      menuTitle = byteRange(0xC0, 0xC7), menuItem = byteRange(0xC8, 0xCF),
                      listItem = byteRange(0xD0, 0xDF), line = byteRange(0xE0, 0xEF),
                      seeAlso = byteRange(0xF0, 0xFE);
    GuideWriter w;
    w.title = title;
    w.credits = {credit};
    const int text = w.addLong({line, "plain"}, {{seeAlso, Target::none()}});
    const int list = w.addShort({{listItem, Target::to(text)}});
    w.addMenu({menuTitle, {{menuItem, Target::to(list)}}, {}, {}});
    const std::vector<std::uint8_t> bytes = w.build();

    for (const int n : {866, 852, 437}) {
        SCOPED_TRACE(n);
        const CodePageTable& table = *codePageTable(n);
        NgFile ng = NgFile::fromBytes(bytes, &table);
        ng.open();
        ASSERT_FALSE(ng.error());
        EXPECT_EQ(ng.title(), through(table, title));
        EXPECT_EQ(ng.credits(), std::vector<std::u16string>{through(table, credit)});
        ASSERT_TRUE(ng.menus());
        ASSERT_EQ(ng.menus()->size(), 1u);
        EXPECT_EQ((*ng.menus())[0].title, through(table, menuTitle));
        EXPECT_EQ((*ng.menus())[0].items, std::vector<std::u16string>{through(table, menuItem)});
        const NgEntry shortEntry = ng.menuItemEntry(1, 1);
        EXPECT_EQ(shortEntry.items(), TextList{through(table, listItem)});
        const NgEntry longEntry = ng.entryAt(w.offsetOf(text));
        EXPECT_EQ(longEntry.text(), through(table, line) + u"\r\nplain\r\n");
        EXPECT_EQ(longEntry.seeAlso(), TextList{through(table, seeAlso)});
        // An entry read again, as stepping does, keeps the guide's table.
        NgEntry again = shortEntry;
        again.read(w.offsetOf(text));
        EXPECT_EQ(again.seeAlso(), longEntry.seeAlso());
    }
    // The tables differ where it shows: Cyrillic in 866, Central European letters in 852.
    NgFile russian = NgFile::fromBytes(bytes, codePageTable(866));
    EXPECT_EQ(russian.title().substr(0, 3), u"АБВ");
    NgFile polish = NgFile::fromBytes(bytes, codePageTable(852));
    EXPECT_EQ(polish.credits().at(0).substr(4, 2), u"Ąą");

    // Read through latin1() every byte stays the character of the same value.
    NgFile raw = NgFile::fromBytes(bytes, &latin1());
    raw.open();
    EXPECT_EQ(raw.title(), through(latin1(), title));
    EXPECT_EQ((*raw.menus())[0].items.at(0), through(latin1(), menuItem));
    EXPECT_EQ(raw.entryAt(w.offsetOf(text)).seeAlso(), TextList{through(latin1(), seeAlso)});
}

} // namespace
} // namespace quillo
