// Matching one line of shown text: case, whole words, regular expressions, bad patterns.
#include "match/matcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillo {
namespace {

// The flags after the syntax are case sensitivity, then whole words; a fourth, used further down,
// asks for whole lines. They are positional, so a change to the field order would silently give
// these constants another meaning.
constexpr MatchOptions kFixed{PatternSyntax::Fixed, false, false};
constexpr MatchOptions kFixedCase{PatternSyntax::Fixed, true, false};
constexpr MatchOptions kWords{PatternSyntax::Fixed, false, true};
constexpr MatchOptions kRegex{PatternSyntax::Regex, false, false};
constexpr MatchOptions kRegexCase{PatternSyntax::Regex, true, false};
constexpr MatchOptions kRegexWords{PatternSyntax::Regex, false, true};

// One row of the table below, run as a test of its own.
struct MatchCase {
    const char* name;
    std::u16string pattern;
    MatchOptions options;
    std::u16string line;
    // A span is half-open and counts UTF-16 units from the start of the line: "DBEdit" in "see
    // DBEdit()" is {4, 10}. std::nullopt means no match, which differs from the empty span {0, 0}.
    std::optional<MatchSpan> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MatchCase. Without it a failing row would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
    return out << c.name;
}

class Matching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Matching, FindsTheFirstMatch) {
    const MatchCase& c = GetParam();
    const auto compiled = Matcher::compile(c.pattern, c.options);
    // compile() gives either a Matcher or an error text. The streamed std::get<std::string> is
    // evaluated only when the assertion fails, which is when the variant holds the text; on
    // success it is skipped and so cannot throw.
    ASSERT_TRUE(std::holds_alternative<Matcher>(compiled)) << std::get<std::string>(compiled);
    EXPECT_EQ(std::get<Matcher>(compiled).find(c.line), c.expected);
}

// Most rows come in pairs, one that matches and a near miss. In "pint int" the first "int" follows
// a letter, so the search has to go on to {5, 8}; in "12ab3 cd" the digits touching "ab" rule it
// out and "cd" at {6, 8} wins. The pattern \E\Q has to be found literally even if fixed text is
// quoted by such marks. The row names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Matching,
    ::testing::Values(
        MatchCase{"fixed_ignores_case", u"dbedit", kFixed, u"see DBEdit()", MatchSpan{4, 10}},
        MatchCase{"fixed_with_case", u"dbedit", kFixedCase, u"see DBEdit()", std::nullopt},
        MatchCase{"fixed_with_case_found", u"DBEdit", kFixedCase, u"a DBEdit", MatchSpan{2, 8}},
        MatchCase{"fixed_dots_are_dots", u"a.c", kFixed, u"abc a.c", MatchSpan{4, 7}},
        MatchCase{"fixed_regex_signs_are_plain", u"(x*)", kFixed, u"f(x*)", MatchSpan{1, 5}},
        MatchCase{"fixed_backslash", u"\\E\\Q", kFixed, u"a\\E\\Qb", MatchSpan{1, 5}},
        MatchCase{"folding_beyond_ascii", u"\u00fcber", kFixed, u"\u00dcBER", MatchSpan{0, 4}},
        MatchCase{"folding_cyrillic", u"\u0434\u043e\u0441", kFixed, u"\u0414\u041e\u0421",
                  MatchSpan{0, 3}},
        MatchCase{"folding_kelvin", u"k", kFixed, u"\u212a", MatchSpan{0, 1}},
        MatchCase{"no_folding_with_case", u"\u00fc", kFixedCase, u"\u00dc", std::nullopt},
        MatchCase{"word_alone", u"int", kWords, u"print INT 21h", MatchSpan{6, 9}},
        MatchCase{"word_inside_word", u"int", kWords, u"print", std::nullopt},
        MatchCase{"word_underscore_is_a_word_character", u"max", kWords, u"_max max_",
                  std::nullopt},
        MatchCase{"word_digit_is_a_word_character", u"int", kWords, u"int2 2int", std::nullopt},
        MatchCase{"word_letter_beyond_ascii", u"int", kWords, u"\u00e9int", std::nullopt},
        MatchCase{"word_later_occurrence", u"int", kWords, u"pint int", MatchSpan{5, 8}},
        MatchCase{"word_starting_with_punctuation", u"-x", kWords, u"a -x b", MatchSpan{2, 4}},
        MatchCase{"word_punctuation_neighbours", u"ab", kWords, u"(ab)", MatchSpan{1, 3}},
        MatchCase{"regex_class", u"INT [0-9]+h", kRegex, u"call int 21h", MatchSpan{5, 12}},
        MatchCase{"regex_with_case", u"INT", kRegexCase, u"int", std::nullopt},
        MatchCase{"regex_anchor_per_line", u"^end$", kRegex, u"END", MatchSpan{0, 3}},
        MatchCase{"regex_words", u"[a-z]+", kRegexWords, u"12ab3 cd", MatchSpan{6, 8}},
        MatchCase{"regex_unicode_word_class", u"\\w+", kRegex, u" \u00e4\u00df_1 ",
                  MatchSpan{1, 5}},
        MatchCase{"empty_pattern_matches_at_start", u"", kFixed, u"abc", MatchSpan{0, 0}},
        MatchCase{"box_drawing_literal", u"\u2500\u2510", kFixed, u"\u250c\u2500\u2510",
                  MatchSpan{1, 3}}),
    [](const auto& param) { return std::string(param.param.name); });

constexpr MatchOptions kLines{PatternSyntax::Fixed, false, false, true};
constexpr MatchOptions kRegexLines{PatternSyntax::Regex, true, false, true};

// Whole lines (grep -x): the match is the line, whatever the words around would allow.
TEST(Matcher, WholeLinesMatchTheLineOnly) {
    // The row a|b against "ab" checks that the line condition holds for the alternation as a
    // whole: read as ^a|b$, the pattern would match there. The last row shows that an empty line
    // can match, with an empty span rather than std::nullopt.
    const struct {
        std::u16string pattern;
        MatchOptions options;
        std::u16string line;
        std::optional<MatchSpan> expected;
    } cases[] = {
        {u"int", kLines, u"INT", MatchSpan{0, 3}},    {u"int", kLines, u"int 21h", std::nullopt},
        {u"int", kLines, u"print", std::nullopt},     {u"a.c", kLines, u"abc", std::nullopt},
        {u"a|b", kRegexLines, u"b", MatchSpan{0, 1}}, {u"a|b", kRegexLines, u"ab", std::nullopt},
        {u"x*", kRegexLines, u"", MatchSpan{0, 0}},
    };
    for (const auto& c : cases) {
        const auto compiled = Matcher::compile(c.pattern, c.options);
        ASSERT_TRUE(std::holds_alternative<Matcher>(compiled));
        EXPECT_EQ(std::get<Matcher>(compiled).find(c.line), c.expected)
            << std::string(c.pattern.begin(), c.pattern.end());
    }
}

// Several patterns match where any one does, each read as the options say; none matches nothing.
TEST(Matcher, AnyOfSeveralPatterns) {
    // The leftmost match wins, not the first pattern listed: "alp" at 0 beats "beta" at 6. An
    // empty list finds nothing, while a list holding one empty pattern matches at the start of the
    // line.
    const struct {
        std::vector<std::u16string> patterns;
        MatchOptions options;
        std::u16string line;
        std::optional<MatchSpan> expected;
    } cases[] = {
        {{u"beta", u"alp"}, kFixed, u"ALPHA beta", MatchSpan{0, 3}},
        {{u"a.b", u"x"}, kFixed, u"axb a.b", MatchSpan{1, 2}},
        {{u"a.b", u"q"}, kFixed, u"axb a.b", MatchSpan{4, 7}},
        {{u"a.b", u"q"}, kRegex, u"axb", MatchSpan{0, 3}},
        {{u"int", u"21"}, kWords, u"print 21h int", MatchSpan{10, 13}},
        {{u"int", u"end"}, kLines, u"the end", std::nullopt},
        {{u"int", u"the end"}, kLines, u"the end", MatchSpan{0, 7}},
        {{}, kFixed, u"anything", std::nullopt},
        {{u""}, kFixed, u"anything", MatchSpan{0, 0}},
    };
    for (const auto& c : cases) {
        const auto compiled = Matcher::compileAny(c.patterns, c.options);
        ASSERT_TRUE(std::holds_alternative<Matcher>(compiled));
        EXPECT_EQ(std::get<Matcher>(compiled).find(c.line), c.expected) << c.patterns.size();
    }
    // An invalid one is named by its own offset.
    const auto bad = Matcher::compileAny({u"ok", u"a("}, kRegex);
    ASSERT_TRUE(std::holds_alternative<std::string>(bad));
    // The offset counts within "a(" alone, whose end is 2. In a plain join such as ok|a( the same
    // place would be 5.
    EXPECT_EQ(std::get<std::string>(bad), "missing closing parenthesis at offset 2");
}

// A search that meets a limit of the matching engine says so instead of "no match", and the
// limits leave room for ordinary patterns on long lines.
TEST(Matcher, LimitsAreToldApartFromNoMatch) {
    // The run of x can be split between the nested repeats in exponentially many ways, and the "-"
    // makes each of them fail. The line does hold a "y", so it cannot be dismissed just for
    // lacking one.
    const std::u16string xs = std::u16string(40, u'x') + u"-y";
    // Long enough that a repeated group goes round 20,000 times, which the limits still have to
    // allow.
    const std::u16string as = std::u16string(20000, u'a') + u"b";
    const struct {
        std::u16string pattern;
        std::u16string line;
        LineMatch::Kind expected;
    } cases[] = {
        {u"(x+x+)+y", xs, LineMatch::Kind::Limit},
        {u"(x+x+)+y", u"xxy", LineMatch::Kind::Found},
        {u"(a|a)+b", as, LineMatch::Kind::Found},
        {u"(a|a)+c", std::u16string(2000, u'a'), LineMatch::Kind::None},
        {u"^(a|b)*$", as, LineMatch::Kind::Found},
        {u"q", as, LineMatch::Kind::None},
    };
    for (const auto& c : cases) {
        const auto compiled = Matcher::compile(c.pattern, kRegexCase);
        ASSERT_TRUE(std::holds_alternative<Matcher>(compiled));
        const Matcher& m = std::get<Matcher>(compiled);
        const LineMatch found = m.findChecked(c.line);
        EXPECT_EQ(found.kind, c.expected) << std::string(c.pattern.begin(), c.pattern.end());
        // find() keeps answering "no match" for both.
        EXPECT_EQ(m.find(c.line).has_value(), c.expected == LineMatch::Kind::Found);
        // The span is compared only for a found match; for the other kinds nothing is expected of
        // it.
        if (found.found()) {
            EXPECT_EQ(m.find(c.line), found.span);
        }
    }
}

TEST(Matcher, FindsLaterMatchesFromAPosition) {
    // Taking the Matcher straight from the result throws if compilation failed, which fails the
    // test.
    const auto m = std::get<Matcher>(Matcher::compile(u"ab", kFixed));
    // The start position limits where a match may begin, but the span still counts from the start
    // of the line.
    EXPECT_EQ(m.find(u"ab ab", 1), (MatchSpan{3, 5}));
    EXPECT_EQ(m.find(u"ab ab", 4), std::nullopt);
    // A start beyond the end of the line, here 3 for a length of 2, is answered with no match.
    EXPECT_EQ(m.find(u"ab", 3), std::nullopt);
}

struct BadPattern {
    std::u16string pattern;
    MatchOptions options;
    std::string error;
};

TEST(Matcher, InvalidRegexSaysWhyAndWhere) {
    // The second row repeats the first with whole words on: whatever is put around the pattern for
    // that must not shift the reported offset. An offset may equal the pattern's length, as for
    // the unclosed group (3) and for the single backslash (1).
    const BadPattern cases[] = {
        {u"a(b", kRegex, "missing closing parenthesis at offset 3"},
        {u"a(b", kRegexWords, "missing closing parenthesis at offset 3"},
        {u"[z-a]", kRegex, "range out of order in character class at offset 3"},
        {u"x{2,1}", kRegex, "numbers out of order in {} quantifier at offset 5"},
        {u"*", kRegex, "quantifier does not follow a repeatable item at offset 0"},
        {u"\\", kRegex, "\\ at end of pattern at offset 1"},
    };
    for (const auto& c : cases) {
        const auto compiled = Matcher::compile(c.pattern, c.options);
        ASSERT_TRUE(std::holds_alternative<std::string>(compiled)) << c.error;
        // The whole message is compared, so a change in the engine's wording fails here as well as
        // a wrong offset.
        EXPECT_EQ(std::get<std::string>(compiled), c.error);
    }
    // The same texts as fixed strings are fine.
    for (const auto& c : cases)
        EXPECT_TRUE(std::holds_alternative<Matcher>(Matcher::compile(c.pattern, kFixed)));
}

TEST(Matcher, LoneSurrogatesNeverMatchNorCrash) {
    const auto m = std::get<Matcher>(Matcher::compile(u"a.", kRegex));
    // The high surrogate at index 1 is followed by "a" instead of its other half. It still counts
    // as one unit, which puts "ab" at {2, 4}.
    const std::u16string broken = {u'x', char16_t(0xD800), u'a', u'b'};
    EXPECT_EQ(m.find(broken), (MatchSpan{2, 4}));
}

} // namespace
} // namespace quillo
