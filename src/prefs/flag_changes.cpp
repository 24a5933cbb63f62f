#include "prefs/flag_changes.h"

#include "settings/ini_file.h"
#include "settings/settings_keys.h"

namespace quillo {

namespace {

// The Files page has always written this key with a small "h"; readers use "WinHelp", and as
// keys match without regard to case both name the same line of the file.
constexpr SettingKey kWinHelpAsWritten{kWinHelp.section, "Winhelp", SettingKind::Logical,
                                       kWinHelp.defaultText};

void store(const SettingKey& key, bool value) {
    IniFile ini(settingsFilePath());
    setLogical(ini, key, value);
}

} // namespace

void CHANGECONF(const PrefsContext& ctx) {
    store(kConfirmExit, ctx.confirmExit);
}
void CHANGECLIP(const PrefsContext& ctx) {
    store(kAddClipboard, ctx.addClipboard);
}
void CHANGEWINH(const PrefsContext& ctx) {
    store(kWinHelpAsWritten, ctx.winHelp);
}
void CHANGEGLOB(const PrefsContext& ctx) {
    store(kGlobalShort, ctx.globalShort);
}
void CHANGEALPH(const PrefsContext& ctx) {
    store(kAlphaSort, ctx.alphaSort);
}
void CHANGEIDEN(const PrefsContext& ctx) {
    store(kIdentify, ctx.identify);
}
void CHANGEFORM(const PrefsContext& ctx) {
    store(kFormatting, ctx.formatting);
    if (ctx.applyFormatting) ctx.applyFormatting();
}

} // namespace quillo
