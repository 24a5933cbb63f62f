// The texts of the user interface as Qt strings.
#pragma once

#include "base/texts.h"

#include <QString>

namespace quillo::kit {

/// `text` in the language of `texts`, for a widget.
inline QString uiText(const Texts& texts, Text text) {
    return QString::fromStdString(texts.get(text));
}

} // namespace quillo::kit
