#include "settings/window_sessions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace quillo {

namespace {

constexpr std::string_view kGuideKey = "Guide";
constexpr std::string_view kWindowKey = "Window";

struct GuideWindows {
    std::string guide; // as codePageKey() writes the path
    std::vector<std::string> lines;
};

constexpr std::array<std::string_view, 2> kKindNames{"list", "text"};
constexpr std::array<std::string_view, 3> kStateNames{"normal", "minimized", "maximized"};

/// `title` with "%", control characters and the blanks at its end written as %XX, so that the
/// file keeps it as it is.
std::string escapedTitle(std::string_view title) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::size_t kept = title.find_last_not_of(' ') + 1;
    std::string out;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const auto c = static_cast<unsigned char>(title[i]);
        if (c == '%' || c < 0x20 || c == 0x7F || i >= kept) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += title[i];
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/// What escapedTitle() wrote; a "%" not followed by two hexadecimal digits stays as it is.
std::string unescapedTitle(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

/// The value of a "Window=" line: kind, offset, line, left, top, width, height, state and the
/// escaped title, separated by blanks ("text 1234 5 10 20 600 400 normal Title").
std::string windowLine(const StoredWindow& w) {
    std::string line(kKindNames[static_cast<std::size_t>(w.kind)]);
    for (const int number : {static_cast<int>(w.offset), w.line, w.left, w.top, w.width, w.height})
        line += ' ' + std::to_string(number);
    line += ' ';
    line += kStateNames[static_cast<std::size_t>(w.state)];
    line += ' ';
    line += escapedTitle(w.title);
    return line;
}

/// The next word of `rest` (up to a blank), taken off it with the blank after it.
std::string_view takeWord(std::string_view& rest) {
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return word;
}

std::optional<int> number(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || word.empty())
        return std::nullopt;
    return value;
}

template <std::size_t N>
std::optional<std::size_t> nameIndex(const std::array<std::string_view, N>& names,
                                     std::string_view word) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == word) return i;
    return std::nullopt;
}

/// The window a "Window=" line describes, or nothing when the line is damaged.
std::optional<StoredWindow> parsedWindow(std::string_view line) {
    StoredWindow w;
    const auto kind = nameIndex(kKindNames, takeWord(line));
    if (!kind) return std::nullopt;
    w.kind = static_cast<StoredWindowKind>(*kind);
    std::array<int, 6> numbers{};
    for (int& n : numbers) {
        const auto read = number(takeWord(line));
        if (!read) return std::nullopt;
        n = *read;
    }
    const auto state = nameIndex(kStateNames, takeWord(line));
    if (!state) return std::nullopt;
    w.state = static_cast<StoredWindowState>(*state);
    w.offset = numbers[0];
    w.line = numbers[1];
    w.left = numbers[2];
    w.top = numbers[3];
    w.width = numbers[4];
    w.height = numbers[5];
    if (w.offset < 0 || w.width <= 0 || w.height <= 0) return std::nullopt;
    w.title = unescapedTitle(line);
    return w;
}

/// The section's guides in the order of the file, each with its window lines; window lines
/// before the first guide and other keys are passed over.
std::vector<GuideWindows> storedGuides(std::vector<IniEntry> entries) {
    std::vector<GuideWindows> guides;
    for (IniEntry& entry : entries) {
        if (sameIniName(entry.key, kGuideKey))
            guides.push_back({std::move(entry.value), {}});
        else if (sameIniName(entry.key, kWindowKey) && !guides.empty())
            guides.back().lines.push_back(std::move(entry.value));
    }
    return guides;
}

} // namespace

std::vector<StoredWindow> storedWindows(const Settings& settings, const std::string& guidePath) {
    const std::string guide = codePageKey(guidePath);
    std::vector<StoredWindow> windows;
    if (guide.empty()) return windows;
    std::vector<GuideWindows> guides = storedGuides(settings.sectionEntries(kOpenWindowsSection));
    // The guides beyond those kept are dropped at the next write: they are not read either.
    if (guides.size() > static_cast<std::size_t>(kMaxGuidesWithWindows))
        guides.resize(kMaxGuidesWithWindows);
    for (const GuideWindows& stored : guides) {
        if (stored.guide != guide) continue;
        for (const std::string& line : stored.lines)
            if (auto window = parsedWindow(line)) windows.push_back(std::move(*window));
        break;
    }
    if (windows.size() > kMaxStoredWindows)
        windows.erase(windows.begin(),
                      windows.end() - static_cast<std::ptrdiff_t>(kMaxStoredWindows));
    return windows;
}

void storeWindows(Settings& settings, const std::string& guidePath,
                  const std::vector<StoredWindow>& windows) {
    const std::string guide = codePageKey(guidePath);
    if (guide.empty()) return;
    GuideWindows latest{guide, {}};
    const std::size_t first =
        windows.size() > kMaxStoredWindows ? windows.size() - kMaxStoredWindows : 0;
    for (std::size_t i = first; i < windows.size(); ++i)
        latest.lines.push_back(windowLine(windows[i]));
    // Read, changed and written under the settings file's lock: another Quillo storing the
    // windows of its guide at the same moment keeps them.
    settings.editSection(kOpenWindowsSection, [&](std::vector<IniEntry>& entries) {
        std::vector<GuideWindows> guides = storedGuides(std::move(entries));
        std::erase_if(guides, [&](const GuideWindows& stored) { return stored.guide == guide; });
        if (!latest.lines.empty()) guides.insert(guides.begin(), latest);
        if (guides.size() > static_cast<std::size_t>(kMaxGuidesWithWindows))
            guides.resize(kMaxGuidesWithWindows);
        entries.clear();
        for (GuideWindows& stored : guides) {
            entries.push_back({std::string(kGuideKey), std::move(stored.guide)});
            // A guide's lines written by hand are kept only as far as they are opened again.
            const std::size_t kept = std::min(stored.lines.size(), kMaxStoredWindows);
            for (std::size_t i = stored.lines.size() - kept; i < stored.lines.size(); ++i)
                entries.push_back({std::string(kWindowKey), std::move(stored.lines[i])});
        }
        return true;
    });
}

} // namespace quillo
