/*
 * Turns code page numbers into display text and records the choice made for the open guide. Both
 * text functions search one small table and fall back to the bare number. storeCodePage() changes
 * the settings before it asks for the reread.
 */
#include "prefs/code_page_choice.h"

#include "guide/oem.h"
#include "kit/ui_texts.h"

namespace quillo {

namespace {

struct CodePageName {
    int number;
    Text name;
};

constexpr CodePageName kNames[] = {
    {437, Text::CodePageUnitedStates},  {850, Text::CodePageWesternEurope},
    {852, Text::CodePageCentralEurope}, {857, Text::CodePageTurkish},
    {860, Text::CodePagePortuguese},    {863, Text::CodePageCanadianFrench},
    {865, Text::CodePageNordic},        {866, Text::CodePageCyrillic},
};

} // namespace

QString codePageLabel(const Texts& texts, int codePage) {
    // The number is filled in first, so a percent sign in the translated name is not taken for a
    // placeholder.
    for (const CodePageName& n : kNames)
        if (n.number == codePage)
            return QStringLiteral("%1 (%2)").arg(codePage).arg(kit::uiText(texts, n.name));
    return QString::number(codePage);
}

QString codePageName(const Texts& texts, int codePage) {
    for (const CodePageName& n : kNames)
        if (n.number == codePage)
            return QStringLiteral("%1 %2").arg(codePage).arg(kit::uiText(texts, n.name));
    return QString::number(codePage);
}

void storeCodePage(const PrefsContext& ctx) {
    if (ctx.guidePath.empty()) return;
    if (!ctx.storedCodePage) {
        ctx.settings.forgetGuideCodePage(ctx.guidePath);
    } else {
        // Leaving here skips the reread too, and the choice stored earlier stays.
        if (!codePageTable(*ctx.storedCodePage)) return;
        ctx.settings.setGuideCodePage(ctx.guidePath, *ctx.storedCodePage);
    }
    if (ctx.rereadGuide) ctx.rereadGuide();
}

} // namespace quillo
