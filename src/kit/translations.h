// Qt's own texts (the buttons of message boxes, the file and print dialogs) in the run's language.
#pragma once

#include "base/language.h"

namespace quillo::kit {

/// Makes Qt's own texts follow `language`: loads Qt's translation for it ("qtbase_fr",
/// "qtbase_de", "qtbase_es" from Qt's translations folder) into the application, in place of
/// one an earlier call loaded. English needs none. Call it once a QCoreApplication exists; true
/// when Qt's texts are now in `language`, false when its translation is not installed.
bool installQtTranslations(Language language);

} // namespace quillo::kit
