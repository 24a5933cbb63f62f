/*
 * Checks whether an argument occurs within the accepted answer letters.
 */
#include "app/yes_argument.h"

namespace quillo {

bool isContiguousPart(const QString& arg, const QString& of) {
    // QString::contains() is true for an empty string, hence the first test.
    return !arg.isEmpty() && of.contains(arg);
}

} // namespace quillo
