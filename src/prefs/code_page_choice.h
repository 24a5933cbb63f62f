// The code page of the open guide on the Files page: the names offered and the change stored.
#pragma once

#include "prefs/prefs_context.h"

#include <QString>

namespace quillo {

/// The code page as the Files page lists it: its number and the script or region it serves,
/// "866 (Cyrillic)", named in the language of `texts`; the number alone for a code page without
/// a name here.
QString codePageLabel(const Texts& texts, int codePage);

/// The code page as the automatic choice names its guess: "865 Nordic", named in the language
/// of `texts`.
QString codePageName(const Texts& texts, int codePage);

/// Stores ctx.storedCodePage for the guide at ctx.guidePath in "Code pages", or forgets the
/// one stored when it is none (the guide is then read in the guessed one), then has the guide
/// read again. Nothing happens without a guide or for a code page the reader does not know.
void storeCodePage(const PrefsContext& ctx);

} // namespace quillo
