#include "prefs/code_page_choice.h"

#include "guide/oem.h"

namespace quillo {

namespace {

struct CodePageName {
    int number;
    const char* name;
};

constexpr CodePageName kNames[] = {
    {437, "United States"}, {850, "Western Europe"},  {852, "Central Europe"}, {857, "Turkish"},
    {860, "Portuguese"},    {863, "Canadian French"}, {865, "Nordic"},         {866, "Cyrillic"},
};

} // namespace

QString codePageLabel(int codePage) {
    for (const CodePageName& n : kNames)
        if (n.number == codePage)
            return QStringLiteral("%1 (%2)").arg(codePage).arg(QLatin1String(n.name));
    return QString::number(codePage);
}

QString codePageName(int codePage) {
    for (const CodePageName& n : kNames)
        if (n.number == codePage)
            return QStringLiteral("%1 %2").arg(codePage).arg(QLatin1String(n.name));
    return QString::number(codePage);
}

void storeCodePage(const PrefsContext& ctx) {
    if (ctx.guidePath.empty()) return;
    if (!ctx.storedCodePage) {
        ctx.settings.forgetGuideCodePage(ctx.guidePath);
    } else {
        if (!codePageTable(*ctx.storedCodePage)) return;
        ctx.settings.setGuideCodePage(ctx.guidePath, *ctx.storedCodePage);
    }
    if (ctx.rereadGuide) ctx.rereadGuide();
}

} // namespace quillo
