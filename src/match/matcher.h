// Finding a pattern in one line of shown text: fixed strings, whole words, regular expressions.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillo {

/// How a pattern is read: as the characters it holds, or as a PCRE2 regular expression.
enum class PatternSyntax { Fixed, Regex };

/// What a pattern asks for.
struct MatchOptions {
    PatternSyntax syntax = PatternSyntax::Fixed;
    /// Off: upper and lower case are alike (Unicode simple case folding).
    bool matchCase = false;
    /// A match must neither follow nor precede a word character (letter, digit, underscore).
    bool wholeWords = false;
    /// A match must be the whole line (grep -x); whole words are then implied.
    bool wholeLines = false;
};

/// Where a match lies in its line, in UTF-16 units: [start, end).
struct MatchSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const MatchSpan&) const = default;
};

/// What looking for a pattern in a line gave: a match, none, or no answer because matching the
/// line met one of the matching engine's limits (backtracking, nesting depth, memory).
struct LineMatch {
    enum class Kind { Found, None, Limit };
    Kind kind = Kind::None;
    MatchSpan span; ///< the match when kind is Found
    int error = 0;  ///< the matching engine's error code when kind is Limit
    bool found() const { return kind == Kind::Found; }
    bool limitReached() const { return kind == Kind::Limit; }
};

/// A compiled pattern. Copies share the compiled form, and find() may be called from many
/// threads at once: each thread keeps its own match state.
class Matcher final {
public:
    /// The compiled pattern, or a text that says why it cannot be compiled (PCRE2's message and
    /// the character offset it names).
    static std::variant<Matcher, std::string> compile(std::u16string_view pattern,
                                                      const MatchOptions& options);

    /// A pattern that matches where any of `patterns` matches, each read by `options` (grep's
    /// several -e): one pattern is compile()'s, none matches nothing. A compiled alternation
    /// of several patterns reads as a regular expression by options().
    static std::variant<Matcher, std::string>
    compileAny(const std::vector<std::u16string>& patterns, const MatchOptions& options);

    /// The first match in `line` that starts at or after `from`, or nothing (also when the
    /// search met a limit; findChecked() tells the two apart).
    std::optional<MatchSpan> find(std::u16string_view line, std::size_t from = 0) const;

    /// The first match in `line` that starts at or after `from`, no match, or the limit that
    /// kept the search from an answer.
    LineMatch findChecked(std::u16string_view line, std::size_t from = 0) const;

    /// Why `match`, a Limit, got no answer, in the matching engine's words ("match limit
    /// exceeded").
    static std::string limitReason(const LineMatch& match);

    /// A character that every line the pattern matches holds, as the matching engine found it
    /// while compiling (a required literal); nothing when it found none. With PCRE2_CASELESS in
    /// play the line may hold it in another case.
    std::optional<char16_t> requiredCharacter() const;

    /// Which characters a match may start with, as the matching engine found while compiling:
    /// entry c for the character c below 255, entry 255 for all from 255 on; nothing when it
    /// found no such set (the pattern may match an empty string, or start anywhere).
    std::optional<std::array<bool, 256>> startCharacters() const;

    /// The options the pattern was compiled with.
    const MatchOptions& options() const { return m_options; }
    /// The pattern as given.
    const std::u16string& pattern() const { return m_pattern; }

private:
    struct Code;
    Matcher(std::shared_ptr<const Code> code, std::u16string pattern, const MatchOptions& options)
        : m_code(std::move(code)), m_pattern(std::move(pattern)), m_options(options) {}

    std::shared_ptr<const Code> m_code;
    std::u16string m_pattern;
    MatchOptions m_options;
};

} // namespace quillo
