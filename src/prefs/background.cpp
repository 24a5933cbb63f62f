#include "prefs/background.h"

#include "kit/brushes.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"

namespace quillo {

int brushSelection(const QString& stored) {
    const QStringList& names = kit::brushNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(stored, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void storeBrush(const QString& name, const PrefsContext& ctx) {
    IniFile ini(settingsFilePath());
    setText(ini, kBrush, name.toStdString());
    if (ctx.applyBrush) ctx.applyBrush(kit::makeBrush(name));
}

} // namespace quillo
