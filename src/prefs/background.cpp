/*
 * Finds a stored brush name's place in the list by trying each name in turn, and stores the name
 * chosen.
 */
#include "prefs/background.h"

#include "kit/brushes.h"

namespace quillo {

int brushSelection(const QString& stored) {
    const QStringList& names = kit::brushNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(stored, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void storeBrush(Settings& settings, const QString& name) {
    settings.setText(kBrush, name.toStdString());
}

} // namespace quillo
