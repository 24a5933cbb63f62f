// Looking a word up in the library.
#include "app/look_up.h"

#include "app/application.h"

namespace quillo {

LookUpParse parseLookUp(const QStringList&) {
    return {};
}

int Application::lookUp(const LookUpRequest&) {
    return 1;
}

} // namespace quillo
