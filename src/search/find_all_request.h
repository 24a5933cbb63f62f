// What a Find All asks for: the pattern, how it is matched, where and in what it is looked for.
#pragma once

#include "match/matcher.h"

#include <QString>

namespace quillo {

/// One Find All, as its dialog ends: the app keeps the last for the next dialog of the run.
struct FindAllRequest {
    QString pattern;
    MatchOptions options;
    /// Every guide in the library; otherwise the open guide only.
    bool allGuides = false;
    /// The lines of lists only; otherwise the lines of texts too.
    bool listsOnly = false;
};

} // namespace quillo
