/*
 * Picks the text for each reason a file could not be opened. NotAGuide leaves the switch and
 * shares the last return, which also answers for a value that no case lists.
 */
#include "base/open_error_text.h"

namespace quillo {

std::string openErrorText(const Texts& texts, OpenError error) {
    switch (error) {
    case OpenError::Missing:
        return texts.get(Text::DoesNotExist);
    case OpenError::NotRegularFile:
        return texts.get(Text::NotARegularFile);
    case OpenError::NoPermission:
        return texts.get(Text::PermissionDenied);
    case OpenError::LinkLoop:
        return texts.get(Text::TooManyLinkLevels);
    case OpenError::TooShort:
        return texts.get(Text::TooShortForAGuide);
    case OpenError::NotAGuide:
        break;
    }
    return texts.get(Text::NotAValidGuide);
}

} // namespace quillo
