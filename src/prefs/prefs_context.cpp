/*
 * Looks a dialog text up by number, through the context's own lookup if set, else in English.
 */
#include "prefs/prefs_context.h"

#include "settings/texts.h"

namespace quillo {

QString prefsText(const PrefsContext& ctx, int n) {
    if (ctx.text) return ctx.text(n);
    return QString::fromStdString(localText(kEnglishTexts, n));
}

} // namespace quillo
