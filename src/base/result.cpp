/*
 * Turns a Failure into words: failureText() fills the placeholders of its pattern, and
 * failureMessage() puts the program's name in front unless the user has been told.
 */
#include "base/result.h"

namespace quillo {

std::string failureText(const Texts& texts, const Failure& failure) {
    const std::string pattern = texts.get(failure.text);
    std::string out;
    out.reserve(pattern.size());
    // One pass, so that an argument that holds "%2" is not filled again.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The '\0' stands for the end of the pattern, so a '%' in last place is copied as it is.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // A placeholder has one digit: "%12" is %1 followed by "2". One without an argument, such
        // as "%3" when there are two, stays in the text as it stands.
        if (pattern[i] == '%' && next >= '1' && next <= '9' &&
            static_cast<std::size_t>(next - '1') < failure.args.size()) {
            out += failure.args[static_cast<std::size_t>(next - '1')];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string failureMessage(const Texts& texts, const Failure& failure) {
    if (failure.told) return {};
    return "quillo: " + failureText(texts, failure);
}

} // namespace quillo
