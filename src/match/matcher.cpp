#include "match/matcher.h"

#include "guide/oem.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <array>

namespace quillo {

struct Matcher::Code {
    explicit Code(pcre2_code_16* compiled) : code(compiled) {}
    ~Code() { pcre2_code_free_16(code); }
    Code(const Code&) = delete;
    Code& operator=(const Code&) = delete;
    pcre2_code_16* code;
};

namespace {

// Around a whole-word pattern: no word character may come before the match or after it, which
// is grep -w's rule (unlike \b, it also holds for a pattern that starts with a non-word one).
constexpr std::u16string_view kWordStart = u"(?<!\\w)(?:";
constexpr std::u16string_view kWordEnd = u")(?!\\w)";
// Around a whole-line pattern; a line holds no line feed, so \z is its end.
constexpr std::u16string_view kLineStart = u"^(?:";
constexpr std::u16string_view kLineEnd = u")\\z";

// A fixed string as a regular expression that matches exactly its characters: ASCII
// punctuation and controls escaped, everything else literal.
std::u16string literalPattern(std::u16string_view text) {
    std::u16string out;
    out.reserve(2 * text.size());
    for (const char16_t c : text) {
        const bool alnum =
            (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (c < 0x20) {
            constexpr std::string_view kHex = "0123456789abcdef";
            out += u"\\x{";
            out += static_cast<char16_t>(kHex[c >> 4]);
            out += static_cast<char16_t>(kHex[c & 0xF]);
            out += u'}';
        } else if (c < 0x80 && !alnum) {
            out += u'\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// The matching engine's words for its error `code`.
std::string engineMessage(int code) {
    std::array<PCRE2_UCHAR16, 256> buffer{};
    const int length = pcre2_get_error_message_16(code, buffer.data(), buffer.size());
    std::u16string message;
    if (length > 0)
        message.assign(reinterpret_cast<const char16_t*>(buffer.data()),
                       static_cast<std::size_t>(length));
    return toUtf8(message);
}

std::string errorText(int code, std::size_t offset) {
    return engineMessage(code) + " at offset " + std::to_string(offset);
}

// Limits far above what ordinary patterns take on lines of any guide (a guide's line is a few
// thousand characters at most), and low enough that a runaway pattern ends in seconds with a
// bounded amount of memory. PCRE2's JIT stack of 32 KiB would fail "(a|a)+b" on 2,000 a's.
constexpr std::uint32_t kMatchLimit = 50'000'000;
constexpr std::uint32_t kDepthLimit = 5'000'000;
constexpr std::uint32_t kHeapLimitKiB = 64 * 1024;
constexpr std::size_t kJitStackStart = 64 * 1024;
constexpr std::size_t kJitStackMax = 8 * 1024 * 1024;

// One match state per thread, large enough for the whole match's bounds, with its own limits and
// JIT stack.
struct MatchState {
    pcre2_match_data_16* data = pcre2_match_data_create_16(1, nullptr);
    pcre2_match_context_16* context = pcre2_match_context_create_16(nullptr);
    pcre2_jit_stack_16* jitStack = pcre2_jit_stack_create_16(kJitStackStart, kJitStackMax, nullptr);
    MatchState() {
        if (!context) return;
        pcre2_set_match_limit_16(context, kMatchLimit);
        pcre2_set_depth_limit_16(context, kDepthLimit);
        pcre2_set_heap_limit_16(context, kHeapLimitKiB);
        if (jitStack) pcre2_jit_stack_assign_16(context, nullptr, jitStack);
    }
    ~MatchState() {
        pcre2_jit_stack_free_16(jitStack);
        pcre2_match_context_free_16(context);
        pcre2_match_data_free_16(data);
    }
    MatchState(const MatchState&) = delete;
    MatchState& operator=(const MatchState&) = delete;
};

MatchState& threadMatchState() {
    static thread_local MatchState state;
    return state;
}

} // namespace

std::variant<Matcher, std::string> Matcher::compile(std::u16string_view pattern,
                                                    const MatchOptions& options) {
    std::u16string body =
        options.syntax == PatternSyntax::Fixed ? literalPattern(pattern) : std::u16string(pattern);
    std::size_t prefix = 0;
    if (options.wholeLines) {
        body = std::u16string(kLineStart) + body + std::u16string(kLineEnd);
        prefix = kLineStart.size();
    } else if (options.wholeWords) {
        body = std::u16string(kWordStart) + body + std::u16string(kWordEnd);
        prefix = kWordStart.size();
    }
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (!options.matchCase) flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code_16* code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(body.data()), body.size(),
                                           flags, &error, &errorOffset, nullptr);
    if (!code) {
        // The offset is the user's, not the one inside the word wrapping.
        std::size_t at = errorOffset > prefix ? errorOffset - prefix : 0;
        if (at > pattern.size()) at = pattern.size();
        return errorText(error, at);
    }
    // Without JIT support the interpreter matches the same, only slower.
    pcre2_jit_compile_16(code, PCRE2_JIT_COMPLETE);
    return Matcher(std::make_shared<const Code>(code), std::u16string(pattern), options);
}

std::variant<Matcher, std::string> Matcher::compileAny(const std::vector<std::u16string>& patterns,
                                                       const MatchOptions& options) {
    if (patterns.size() == 1) return compile(patterns.front(), options);
    MatchOptions regex = options;
    regex.syntax = PatternSyntax::Regex;
    if (patterns.empty()) return compile(u"(*FAIL)", regex);
    std::u16string any;
    for (const auto& pattern : patterns) {
        // Each one compiles on its own first, so that an error names the pattern's own offset.
        const auto one = compile(pattern, options);
        if (const auto* error = std::get_if<std::string>(&one)) return *error;
        if (!any.empty()) any += u'|';
        any += u"(?:";
        any += options.syntax == PatternSyntax::Fixed ? literalPattern(pattern) : pattern;
        any += u')';
    }
    return compile(any, regex);
}

std::string Matcher::limitReason(const LineMatch& match) {
    return engineMessage(match.error);
}

std::optional<char16_t> Matcher::requiredCharacter() const {
    // The last required unit is the better filter: a pattern's first one is often absent
    // ([0-9]+h), and when both are there the last one has been checked to come after the first.
    std::uint32_t unit = 0;
    if (pcre2_pattern_info_16(m_code->code, PCRE2_INFO_LASTCODEUNIT, &unit) != 0) unit = 0;
    if (unit == 0) {
        std::uint32_t type = 0;
        if (pcre2_pattern_info_16(m_code->code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 &&
            type == 1 && pcre2_pattern_info_16(m_code->code, PCRE2_INFO_FIRSTCODEUNIT, &unit) != 0)
            unit = 0;
    }
    // A surrogate is half a character: no filter by characters can be made of it.
    if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF) || unit > 0xFFFF) return std::nullopt;
    return static_cast<char16_t>(unit);
}

std::optional<std::array<bool, 256>> Matcher::startCharacters() const {
    const std::uint8_t* bitmap = nullptr;
    if (pcre2_pattern_info_16(m_code->code, PCRE2_INFO_FIRSTBITMAP, &bitmap) != 0 || !bitmap)
        return std::nullopt;
    std::array<bool, 256> set{};
    for (std::size_t c = 0; c < 256; ++c)
        set[c] = (bitmap[c / 8] >> (c % 8) & 1) != 0;
    return set;
}

std::optional<MatchSpan> Matcher::find(std::u16string_view line, std::size_t from) const {
    const LineMatch match = findChecked(line, from);
    if (!match.found()) return std::nullopt;
    return match.span;
}

LineMatch Matcher::findChecked(std::u16string_view line, std::size_t from) const {
    if (from > line.size()) return {};
    MatchState& state = threadMatchState();
    // Without a match state there is no memory to match in: no answer either.
    if (!state.data || !state.context) return {LineMatch::Kind::Limit, {}, PCRE2_ERROR_NOMEMORY};
    const int rc = pcre2_match_16(m_code->code, reinterpret_cast<PCRE2_SPTR16>(line.data()),
                                  line.size(), from, 0, state.data, state.context);
    if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL) return {};
    // Every other negative answer is a limit or a lack of memory: the line was not decided.
    if (rc < 0) return {LineMatch::Kind::Limit, {}, rc};
    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer_16(state.data);
    return {LineMatch::Kind::Found, MatchSpan{bounds[0], bounds[1]}};
}

} // namespace quillo
