// The user's text for why a file could not be opened.
#pragma once

#include "base/texts.h"
#include "guide/open_error.h"

#include <string>

namespace quillo {

/// What is wrong with the file, in the language of `texts`, as it follows the file's name in a
/// message: "does not exist", "is not a valid NG file".
std::string openErrorText(const Texts& texts, OpenError error);

} // namespace quillo
