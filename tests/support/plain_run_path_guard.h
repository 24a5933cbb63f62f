// Puts back, when it ends, the plain run path the reader took when it began: tests that choose
// a path leave the next test the reader as it was.
#pragma once

#include "guide/plain_run.h"

namespace quillo::testing {

class PlainRunPathGuard final {
public:
    PlainRunPathGuard() : m_path(plainRunPath()) {}
    ~PlainRunPathGuard() { setPlainRunPath(m_path); }
    PlainRunPathGuard(const PlainRunPathGuard&) = delete;
    PlainRunPathGuard& operator=(const PlainRunPathGuard&) = delete;

private:
    PlainRunPath m_path;
};

} // namespace quillo::testing
