// Every key of the settings file with its kind and default.
#pragma once

#include <array>
#include <limits>
#include <string>
#include <string_view>

namespace quillo {

/// What a key holds. A Path is a text naming a file, stored as an absolute, normalised path
/// (see absolutePath()) so that it names the same file from any folder.
enum class SettingKind { Text, Integer, Logical, Path };

/// A key of the settings file. `defaultText` is the default as the file stores it: decimal
/// digits for an Integer, ".T." or ".F." for a Logical. A read of an Integer key gives a number
/// from `minimum` to `maximum`: a stored number beyond them reads as the nearer of the two, so
/// whatever the file holds, arithmetic on what is read stays within what the key is for.
struct SettingKey {
    std::string_view section;
    std::string_view key;
    SettingKind kind;
    std::string_view defaultText;
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
    bool operator==(const SettingKey&) const = default;
};

/// Where the frame stands, in cells of 8 x 16 pixels: the window system places windows at
/// 16-bit signed coordinates (-32768 to 32767), and 2047 rows of 16 pixels and 4095 columns of
/// 8 pixels are the most that fits, on either side of the first screen's corner.
inline constexpr int kMaxPositionRow = 2047;
inline constexpr int kMaxPositionColumn = 4095;
/// A font's width and height in pixels, as the font keys store them (a negative height is the
/// character's size): no screen or printer font comes near 1000.
inline constexpr int kMaxFontSize = 1000;

inline constexpr SettingKey kLastFileName{"LastFile", "Name", SettingKind::Path, ""};

inline constexpr SettingKey kPositionTop{
    "Position", "Top", SettingKind::Integer, "2", -kMaxPositionRow, kMaxPositionRow};
inline constexpr SettingKey kPositionLeft{
    "Position", "Left", SettingKind::Integer, "2", -kMaxPositionColumn, kMaxPositionColumn};
inline constexpr SettingKey kPositionBottom{"Position", "Bottom",         SettingKind::Integer,
                                            "20",       -kMaxPositionRow, kMaxPositionRow};
inline constexpr SettingKey kPositionRight{
    "Position", "Right", SettingKind::Integer, "70", -kMaxPositionColumn, kMaxPositionColumn};

inline constexpr SettingKey kConfirmExit{"Misc.", "ConfirmExit", SettingKind::Logical, ".T."};
inline constexpr SettingKey kAddClipboard{"Misc.", "AddClipBoard", SettingKind::Logical, ".F."};
inline constexpr SettingKey kGlobalShort{"Misc.", "GlobalShort", SettingKind::Logical, ".T."};
inline constexpr SettingKey kWinHelp{"Misc.", "WinHelp", SettingKind::Logical, ".F."};
inline constexpr SettingKey kIdentify{"Misc.", "Identify", SettingKind::Logical, ".T."};
inline constexpr SettingKey kAlphaSort{"Misc.", "AlphaSort", SettingKind::Logical, ".F."};
inline constexpr SettingKey kBrush{"Misc.", "Brush", SettingKind::Text, "BRICKS"};
/// Guide text shown with the guide's own colours, bold, underline and reverse.
inline constexpr SettingKey kFormatting{"Misc.", "Formatting", SettingKind::Logical, ".F."};
/// List and text windows drawn as a DOS screen showed the guide: its attributes in the 16 DOS
/// colours, light grey on black where it sets none. It draws the guide's formatting whether or
/// not kFormatting is on.
inline constexpr SettingKey kClassicColours{"Misc.", "ClassicColours", SettingKind::Logical, ".F."};

inline constexpr std::string_view kShortFontSection = "ShortFont";
inline constexpr std::string_view kLongFontSection = "LongFont";
inline constexpr std::string_view kPrintFontSection = "PrintFont";

inline constexpr SettingKey kShortFontName{kShortFontSection, "Name", SettingKind::Text,
                                           "FixedSys"};
inline constexpr SettingKey kShortFontWidth{
    kShortFontSection, "Width", SettingKind::Integer, "0", -kMaxFontSize, kMaxFontSize};
inline constexpr SettingKey kShortFontHeight{
    kShortFontSection, "Height", SettingKind::Integer, "-8", -kMaxFontSize, kMaxFontSize};
inline constexpr SettingKey kLongFontName{kLongFontSection, "Name", SettingKind::Text, "FixedSys"};
inline constexpr SettingKey kLongFontWidth{kLongFontSection, "Width",     SettingKind::Integer, "0",
                                           -kMaxFontSize,    kMaxFontSize};
inline constexpr SettingKey kLongFontHeight{
    kLongFontSection, "Height", SettingKind::Integer, "-8", -kMaxFontSize, kMaxFontSize};
inline constexpr SettingKey kPrintFontName{kPrintFontSection, "Name", SettingKind::Text,
                                           "FixedSys"};
inline constexpr SettingKey kPrintFontWidth{
    kPrintFontSection, "Width", SettingKind::Integer, "0", -kMaxFontSize, kMaxFontSize};
inline constexpr SettingKey kPrintFontHeight{
    kPrintFontSection, "Height", SettingKind::Integer, "-8", -kMaxFontSize, kMaxFontSize};

/// Every key above, in the order the settings dialog and the file list them.
inline constexpr std::array kAllSettingKeys{
    kLastFileName,   kPositionTop,     kPositionLeft,    kPositionBottom, kPositionRight,
    kConfirmExit,    kAddClipboard,    kGlobalShort,     kWinHelp,        kIdentify,
    kAlphaSort,      kBrush,           kFormatting,      kClassicColours, kShortFontName,
    kShortFontWidth, kShortFontHeight, kLongFontName,    kLongFontWidth,  kLongFontHeight,
    kPrintFontName,  kPrintFontWidth,  kPrintFontHeight,
};

/// View windows left open in a guide are stored at exit (and when another guide is opened) and
/// opened again with the guide.
inline constexpr SettingKey kReopenWindows{"Misc.", "ReopenWindows", SettingKind::Logical, ".F."};

/// The key of this table that `section` and `key` name (as the file compares names), or null
/// for a key of no fixed name (a guide's code page) or of a list section.
const SettingKey* tableKey(std::string_view section, std::string_view key);

/// The default of an Integer key as a number: an optional "-", then decimal digits.
constexpr int defaultInteger(const SettingKey& key) {
    std::string_view s = key.defaultText;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    int value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

/// The default of a Logical key: true exactly for ".T." (either case).
constexpr bool defaultLogical(const SettingKey& key) {
    const std::string_view s = key.defaultText;
    return s.size() == 3 && s[0] == '.' && (s[1] == 'T' || s[1] == 't') && s[2] == '.';
}

/// The code page each guide is read with, for the guides it was chosen for: one key per guide,
/// named by codePageKey() of its path, with the number as its value.
inline constexpr std::string_view kCodePagesSection = "Code pages";

/// The key of the guide at `path` in kCodePagesSection: its absolute path, case kept, with the
/// characters a key cannot hold as it is written as %XX ("%" itself, "=", line breaks and other
/// control characters, a leading "[" or ";", blanks at either end). "" for an empty path.
std::string codePageKey(const std::string& path);

/// A font of one of the font sections; width and height as Windows font metrics.
struct FontSetting {
    std::string name;
    int width = 0;
    int height = 0;
    bool operator==(const FontSetting&) const = default;
};

} // namespace quillo
