// The user's text for why a file could not be opened.
#pragma once

#include "guide/open_error.h"

#include <string>

namespace quillo {

/// What is wrong with the file, in the language whose text base is `langBase` (texts.h), as it
/// follows the file's name in a message: "does not exist", "is not a valid NG file".
std::string openErrorText(int langBase, OpenError error);

} // namespace quillo
