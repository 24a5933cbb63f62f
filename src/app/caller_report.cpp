/*
 * Turns an outcome into the status and message a caller is told.
 */
#include "app/caller_report.h"

namespace quillo {

instance::Reply replyFor(const Texts& texts, const Outcome& outcome) {
    if (outcome) return {0, {}};
    return {outcome.failure().status, failureMessage(texts, outcome.failure())};
}

} // namespace quillo
