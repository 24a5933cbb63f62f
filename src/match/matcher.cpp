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

std::string errorText(int code, std::size_t offset) {
    std::array<PCRE2_UCHAR16, 256> buffer{};
    const int length = pcre2_get_error_message_16(code, buffer.data(), buffer.size());
    std::u16string message;
    if (length > 0)
        message.assign(reinterpret_cast<const char16_t*>(buffer.data()),
                       static_cast<std::size_t>(length));
    return toUtf8(message) + " at offset " + std::to_string(offset);
}

// One match state per thread, large enough for the whole match's bounds.
pcre2_match_data_16* threadMatchData() {
    struct Holder {
        pcre2_match_data_16* data = pcre2_match_data_create_16(1, nullptr);
        ~Holder() { pcre2_match_data_free_16(data); }
    };
    static thread_local Holder holder;
    return holder.data;
}

} // namespace

std::variant<Matcher, std::string> Matcher::compile(std::u16string_view pattern,
                                                    const MatchOptions& options) {
    std::u16string body =
        options.syntax == PatternSyntax::Fixed ? literalPattern(pattern) : std::u16string(pattern);
    std::size_t prefix = 0;
    if (options.wholeWords) {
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

std::optional<MatchSpan> Matcher::find(std::u16string_view line, std::size_t from) const {
    if (from > line.size()) return std::nullopt;
    pcre2_match_data_16* data = threadMatchData();
    if (!data) return std::nullopt;
    const int rc = pcre2_match_16(m_code->code, reinterpret_cast<PCRE2_SPTR16>(line.data()),
                                  line.size(), from, 0, data, nullptr);
    // Below 0: no match, or a limit reached, which is taken as none.
    if (rc < 0) return std::nullopt;
    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer_16(data);
    return MatchSpan{bounds[0], bounds[1]};
}

} // namespace quillo
