// One guide string with its formatting: the plain text decodeString gives and the style runs that
// the string's ^A, ^B, ^U, ^R and ^N escapes make over it.
#pragma once

#include "guide/byte_source.h"
#include "guide/decode.h"
#include "guide/oem.h"
#include "guide/text_style.h"

#include <string>

namespace quillo {

/// A decoded string and its style runs, in offsets of `text`.
struct FormattedString {
    std::u16string text;
    StyleRuns runs;
    friend bool operator==(const FormattedString&, const FormattedString&) = default;
};

/// The string at the start of `stored`: `text` is decodeString(stored, kind) converted through
/// `table` (one unit per character, so offsets are the same in both), `runs` its formatting.
/// The string starts normal and its formatting ends with it; escapes that are not valid style
/// escapes stay text exactly as decodeString gives them.
FormattedString decodeFormatted(Bytes stored, StringKind kind = StringKind::Text,
                                const CodePageTable& table = cp437());

/// Only the runs of decodeFormatted(), in character offsets of decodeString(stored, kind).
StyleRuns decodeStyles(Bytes stored, StringKind kind = StringKind::Text);

} // namespace quillo
