// The code page of the open guide on the Files page: the names offered and the change stored.
#pragma once

#include "prefs/prefs_context.h"

#include <QString>

namespace quillo {

/// The code page as the Files page lists it: its number and the script or region it serves,
/// "866 (Cyrillic)", named in the language of `texts`; the number alone for a code page without
/// a name here.
QString codePageLabel(const Texts& texts, int codePage);

/// Stores ctx.codePage for the guide at ctx.guidePath in "Code pages", then has the guide read
/// again with it. Nothing happens without a guide or for a code page the reader does not know.
void storeCodePage(const PrefsContext& ctx);

} // namespace quillo
