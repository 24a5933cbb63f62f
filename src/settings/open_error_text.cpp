/*
 * Maps the reason a file did not open to a numbered text in the chosen language; NotAGuide, or a
 * value no case names, ends at text 20.
 */
#include "settings/open_error_text.h"

#include "settings/texts.h"

namespace quillo {

std::string openErrorText(int langBase, OpenError error) {
    switch (error) {
    case OpenError::Missing:
        return localText(langBase, 600);
    case OpenError::NotRegularFile:
        return localText(langBase, 610);
    case OpenError::NoPermission:
        return localText(langBase, 620);
    case OpenError::TooShort:
        return localText(langBase, 630);
    case OpenError::NotAGuide:
        break;
    }
    return localText(langBase, 20);
}

} // namespace quillo
