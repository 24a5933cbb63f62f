// The code pages stored for guides, read once, for readers of many guides.
#pragma once

#include "guide/oem.h"
#include "settings/ini_document.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillo {

/// The code page a stored text names, nothing when it names none that is supported.
std::optional<int> storedCodePage(const std::string& stored);

/// The code pages of the settings' "Code pages" section as they were when it was read: a copy
/// that threads other than the settings' may ask.
class StoredCodePages final {
public:
    StoredCodePages() = default;
    /// The section's key lines, as Settings::sectionEntries() gives them.
    explicit StoredCodePages(const std::vector<IniEntry>& entries);

    /// The code page stored for the guide at `path`, nothing when none is.
    std::optional<int> of(const std::string& path) const;
    /// The code page the guide at `path` is read in: the one stored for it, else the guess of
    /// its texts (guessCodePage(), which reads a little of the file).
    int codePageOf(const std::string& path) const;

private:
    std::map<std::string, int> m_byKey;
};

} // namespace quillo
