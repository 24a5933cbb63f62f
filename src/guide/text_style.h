// How stretches of guide text are shown: the DOS colour attribute and the bold, underline and
// reverse toggles that escapes in a string set, as runs over the string's characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

/// The look of a character. Every string (a list item, a line of text) starts normal.
struct TextStyle {
    int colour =
        -1; // DOS attribute 0..255 set by ^A (low nibble foreground, high background), -1 when none
    bool bold = false, underline = false, reverse = false;
    /// No colour, no bold, underline or reverse.
    bool isNormal() const { return colour < 0 && !bold && !underline && !reverse; }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

/// `length` characters from offset `start` shown in `style`.
struct StyleRun {
    std::size_t start = 0;
    std::size_t length = 0;
    TextStyle style;
    friend bool operator==(const StyleRun&, const StyleRun&) = default;
};

/// Runs sorted by start, non-overlapping, non-empty, of non-normal styles only, with adjacent
/// runs of equal style merged. Characters outside every run are normal.
using StyleRuns = std::vector<StyleRun>;

/// The style after ^B, ^U or ^R (each toggles its flag) or ^N (everything off, the colour too),
/// given as the upper-case letter; any other letter leaves the style as it is.
inline TextStyle withToggle(TextStyle style, char code) {
    // Each flag flips when its letter is the code: one test instead of a branch per letter.
    if (code == 'N') return TextStyle{};
    style.bold = style.bold != (code == 'B');
    style.underline = style.underline != (code == 'U');
    style.reverse = style.reverse != (code == 'R');
    return style;
}

/// The style after ^Axx: the attribute is set, or cleared when it is the one already set.
inline TextStyle withColour(TextStyle style, std::uint8_t attribute) {
    style.colour = style.colour == attribute ? -1 : attribute;
    return style;
}

/// Adds `length` characters from `start` in `style` at the end of `runs`: nothing for a normal
/// style or no characters; merged into the last run when that ends at `start` in the same style.
/// `start` must not lie before the end of the last run.
inline void appendRun(StyleRuns& runs, std::size_t start, std::size_t length,
                      const TextStyle& style) {
    if (length == 0 || style.isNormal()) return;
    if (!runs.empty()) {
        StyleRun& last = runs.back();
        if (last.start + last.length == start && last.style == style) {
            last.length += length;
            return;
        }
    }
    runs.push_back({start, length, style});
}

/// True when `runs` keep the StyleRuns rules and all lie inside `length` characters.
inline bool wellFormed(const StyleRuns& runs, std::size_t length) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const StyleRun& r = runs[i];
        if (r.length == 0 || r.style.isNormal() || r.start < end || r.start > length ||
            r.length > length - r.start)
            return false;
        if (i > 0 && r.start == end && r.style == runs[i - 1].style) return false;
        end = r.start + r.length;
    }
    return true;
}

/// Follows the style escapes of one string as a walk meets them and writes the runs they make.
/// Positions are output offsets, counted by whoever drives the tracker.
class StyleTracker final {
public:
    const TextStyle& current() const { return m_style; }
    /// True once the string met an escape that left it in a style other than normal.
    bool active() const { return !m_style.isNormal(); }

    /// The style changes to `next` at output offset `at`.
    void change(const TextStyle& next, std::size_t at, StyleRuns& runs) {
        if (!m_style.isNormal()) appendRun(runs, m_start, at - m_start, m_style);
        m_style = next;
        m_start = at;
    }
    /// The string ends at `at`: the open run is closed and the style is normal again.
    void finish(std::size_t at, StyleRuns& runs) { change(TextStyle{}, at, runs); }

private:
    TextStyle m_style;
    std::size_t m_start = 0;
};

} // namespace quillo
