/*
 * Checks the stored settings for a complete frame position by looking for four keys in one
 * section.
 */
#include "settings/stored_position.h"

#include <algorithm>
#include <array>

namespace quillo {

namespace {

constexpr std::array kFramePositionKeys{kPositionTop, kPositionLeft, kPositionBottom,
                                        kPositionRight};

} // namespace

bool holdsFramePosition(const Settings& settings) {
    // The section comes from kPositionTop alone, so the four keys must share it; one missing key
    // gives false.
    const std::vector<IniEntry> entries = settings.sectionEntries(kPositionTop.section);
    return std::all_of(
        kFramePositionKeys.begin(), kFramePositionKeys.end(), [&](const SettingKey& key) {
            return std::any_of(entries.begin(), entries.end(), [&](const IniEntry& entry) {
                return sameIniName(entry.key, key.key);
            });
        });
}

} // namespace quillo
