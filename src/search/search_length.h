// How long the search text is.
#pragma once

namespace quillo {

/// The search text is at most this many characters; it is kept padded with blanks to it.
inline constexpr int kSearchTextLength = 40;

} // namespace quillo
