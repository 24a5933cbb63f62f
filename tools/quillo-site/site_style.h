// The colours of a guide's formatting in each look of a site.
#pragma once

#include "guide/dos_colours.h"

#include <string>

namespace quillo {

/// The page colours of the dark look (the light look is the dump's black on white).
inline constexpr Rgb kDarkText{0xe6, 0xe6, 0xe6};
inline constexpr Rgb kDarkBackground{0x16, 0x18, 0x1c};

/// The site's style rules for the colour classes of styled text (the classes StyleClasses hands
/// out): the dump's rules for the light look, the same made for the dark look when the system
/// asks for it, and the DOS palette exactly for the classic look.
std::string siteStyleClassRules();

} // namespace quillo
