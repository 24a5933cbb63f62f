// The wait cursor for as long as a piece of work lasts.
#pragma once

#include "kit/ui_services.h"

namespace quillo {

class WaitCursor final {
public:
    WaitCursor() { kit::showWaitCursor(); }
    ~WaitCursor() { kit::showArrowCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace quillo
