// What a look-up, a quick find result, a hit or a bookmark leads to.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace quillo {

/// An entry of a guide to show, and where in it.
struct EntryTarget {
    /// The guide's path; empty: the open guide.
    std::string guidePath;
    std::int32_t offset = 0;
    /// A list's title (from its first item when empty); a text is titled by its first words.
    QString title;
    /// A list's current line, or a text's caret, 1-based.
    int line = 1;
    /// In a text: the match to select, on its line `line` (1-based) from character `start`.
    struct Match {
        int line = 1;
        int start = 0;
        int length = 0;
    };
    std::optional<Match> select;
};

} // namespace quillo
