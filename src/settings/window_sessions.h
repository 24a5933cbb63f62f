// The view windows left open in a guide, kept in the settings file to be opened again.
#pragma once

#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// The section that holds the open windows of the guides used last: a line "Guide=" naming a
/// guide (its path as codePageKey() writes it), then one line "Window=" for each of its
/// windows, back to front. The guide used last comes first.
inline constexpr std::string_view kOpenWindowsSection = "Open windows";

/// The most guides whose windows are kept; the windows of a guide used before them are dropped.
inline constexpr int kMaxGuidesWithWindows = 20;

/// The most windows kept and opened again for one guide: a user never means more than a few
/// dozen, and thousands would keep the viewer busy at start. The ones in front are kept.
inline constexpr std::size_t kMaxStoredWindows = 50;

/// What a stored window shows.
enum class StoredWindowKind { List, Text };

/// How a stored window was shown.
enum class StoredWindowState { Normal, Minimized, Maximized };

/// A view window as it was left: its entry and kind, its current line (a list's item, 1-based)
/// or caret (a text's), its caption (UTF-8), and its place and size in the frame's area.
struct StoredWindow {
    StoredWindowKind kind = StoredWindowKind::List;
    std::int32_t offset = 0;
    int line = 1;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    StoredWindowState state = StoredWindowState::Normal;
    std::string title;
    bool operator==(const StoredWindow&) const = default;
};

/// The windows stored for the guide at `guidePath`, back to front, the kMaxStoredWindows in
/// front at most; none when nothing is stored for it, or when it is stored after the
/// kMaxGuidesWithWindows guides first in the section (the next write drops it). A line that cannot
/// be read is passed over, the others are still read. Nothing is written.
std::vector<StoredWindow> storedWindows(const Settings& settings, const std::string& guidePath);

/// Stores `windows` (back to front, the kMaxStoredWindows in front at most) for the guide at
/// `guidePath`, in place of what was stored for it, as the guide used last; no window removes
/// the guide's lines. The windows of the
/// kMaxGuidesWithWindows guides used last are kept. One write of the whole section.
void storeWindows(Settings& settings, const std::string& guidePath,
                  const std::vector<StoredWindow>& windows);

} // namespace quillo
