// Checks the matcher against a plain reference written here: fixed strings (case kept or
// folded, whole words or not) and simple regular expressions (characters, ".", "*", "+", "?")
// over lines of a small alphabet, from any start. The two must find the same first match.

#include "fuzz_file.h"
#include "match/matcher.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using quillo::Matcher;
using quillo::MatchOptions;
using quillo::MatchSpan;
using quillo::PatternSyntax;

namespace {

// Letters whose case partners are one simple pair each (none of s, k, which have a third), a
// digit, the underscore, characters that are no word characters, and a letter without case.
constexpr std::u16string_view kAlphabet = u"aAbBeE\u00e9\u00c9\u00df_1 .-\u00b7\u05d0";

bool isWordCharacter(char16_t c) {
    return c != u' ' && c != u'.' && c != u'-' && c != u'\u00b7';
}

char16_t folded(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
    if (c == u'\u00c9') return u'\u00e9';
    return c;
}

bool sameCharacter(char16_t a, char16_t b, bool matchCase) {
    return matchCase ? a == b : folded(a) == folded(b);
}

/// One element of a simple regular expression: a character (or any, for "."), and how often.
struct Atom {
    std::optional<char16_t> character; // nothing: "."
    char quantifier = 0;               // 0, '*', '+' or '?'
};

/// The first end of a match of `atoms` from `at` of `line` that `accepted` takes, the ends
/// tried in a backtracking engine's order (more repeats first); nothing when there is none.
class Reference {
public:
    Reference(const std::vector<Atom>& atoms, std::u16string_view line, bool matchCase,
              bool wholeWords)
        : m_atoms(atoms), m_line(line), m_matchCase(matchCase), m_wholeWords(wholeWords),
          m_known((atoms.size() + 1) * (line.size() + 1)) {}

    /// The first match that starts at or after `from`.
    std::optional<MatchSpan> find(std::size_t from) {
        for (std::size_t start = from; start <= m_line.size(); ++start) {
            if (m_wholeWords && start > 0 && isWordCharacter(m_line[start - 1])) continue;
            if (const auto end = matchFrom(0, start)) return MatchSpan{start, *end};
        }
        return std::nullopt;
    }

private:
    bool accepted(std::size_t end) const {
        return !m_wholeWords || end == m_line.size() || !isWordCharacter(m_line[end]);
    }

    // What the engine finds from a state depends on the state alone: each is worked out once.
    std::optional<std::size_t> matchFrom(std::size_t atom, std::size_t at) {
        auto& known = m_known[atom * (m_line.size() + 1) + at];
        if (!known) known = firstEnd(atom, at);
        return *known;
    }

    std::optional<std::size_t> firstEnd(std::size_t atom, std::size_t at) {
        if (atom == m_atoms.size()) return accepted(at) ? std::optional(at) : std::nullopt;
        const Atom& a = m_atoms[atom];
        const auto fits = [&](std::size_t i) {
            return i < m_line.size() &&
                   (!a.character || sameCharacter(*a.character, m_line[i], m_matchCase));
        };
        const std::size_t least = a.quantifier == '*' || a.quantifier == '?' ? 0 : 1;
        const std::size_t most = a.quantifier == '*' || a.quantifier == '+' ? m_line.size() : 1;
        std::size_t count = 0;
        while (count < most && fits(at + count))
            ++count;
        for (std::size_t n = count + 1; n-- > least;)
            if (const auto end = matchFrom(atom + 1, at + n)) return end;
        return std::nullopt;
    }

    const std::vector<Atom>& m_atoms;
    std::u16string_view m_line;
    bool m_matchCase;
    bool m_wholeWords;
    std::vector<std::optional<std::optional<std::size_t>>> m_known;
};

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool empty() const { return at >= size; }
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    const std::uint8_t flags = in.next();
    MatchOptions options;
    options.syntax = flags & 1 ? PatternSyntax::Regex : PatternSyntax::Fixed;
    options.matchCase = (flags & 2) != 0;
    options.wholeWords = (flags & 4) != 0;
    const std::size_t patternLength = in.next() % 8;

    // The pattern: atoms from the alphabet; a regular expression also takes "." and quantifiers.
    std::vector<Atom> atoms;
    std::u16string pattern;
    int unbounded = 0;
    for (std::size_t i = 0; i < patternLength && !in.empty(); ++i) {
        const std::uint8_t byte = in.next();
        Atom atom;
        if (options.syntax == PatternSyntax::Regex && byte % 16 == 15) {
            pattern += u'.';
        } else {
            atom.character = kAlphabet[byte % kAlphabet.size()];
            if (options.syntax == PatternSyntax::Regex && *atom.character == u'.')
                pattern += u'\\';
            else if (options.syntax == PatternSyntax::Regex && *atom.character == u'-')
                atom.character = u'e'; // kept simple: no escapes beyond the one for "."
            pattern += *atom.character;
        }
        if (options.syntax == PatternSyntax::Regex) {
            static constexpr char kQuantifiers[] = {0, 0, '*', '+', '?'};
            atom.quantifier = kQuantifiers[(byte >> 4) % 5];
            // A few unbounded repeats at most, so that no engine meets its backtracking limit.
            if ((atom.quantifier == '*' || atom.quantifier == '+') && ++unbounded > 3)
                atom.quantifier = '?';
            if (atom.quantifier) pattern += static_cast<char16_t>(atom.quantifier);
        }
        atoms.push_back(atom);
    }
    std::u16string line;
    while (!in.empty() && line.size() < 48)
        line += kAlphabet[in.next() % kAlphabet.size()];
    const std::size_t from = line.empty() ? 0 : flags / 8 % (line.size() + 1);

    auto compiled = Matcher::compile(pattern, options);
    FUZZ_CHECK(std::holds_alternative<Matcher>(compiled)); // every pattern here is valid
    const Matcher& matcher = std::get<Matcher>(compiled);
    const std::optional<MatchSpan> found = matcher.find(line, from);
    const std::optional<MatchSpan> expected =
        Reference(atoms, line, options.matchCase, options.wholeWords).find(from);
    FUZZ_CHECK(found == expected);
    // Beyond the end of the line there is nothing, and the match found is found again from its
    // own start.
    FUZZ_CHECK(!matcher.find(line, line.size() + 1));
    FUZZ_CHECK(!found || matcher.find(line, found->start) == found);
    return 0;
}
