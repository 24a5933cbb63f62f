// Telling the program that started this Quillo what came of its command line.
#pragma once

#include "app/result.h"
#include "instance/wire.h"

#include <string>

namespace quillo {

/// The environment variable that names the descriptor on which a Quillo started detached tells
/// its caller the answer (see encodeReply).
inline constexpr const char* kAnswerFdVariable = "QUILLO_ANSWER_FD";

/// Where the answer goes: the descriptor the caller handed over, or else standard error.
class CallerReport final {
public:
    /// Takes the descriptor named by kAnswerFdVariable, which is then taken out of the
    /// environment (the viewer's own children do not inherit it).
    CallerReport();
    ~CallerReport();
    CallerReport(const CallerReport&) = delete;
    CallerReport& operator=(const CallerReport&) = delete;

    /// Whether a caller waits on a descriptor for the answer.
    bool hasCaller() const { return m_fd >= 0; }
    /// Says `message`, a line for the user: on standard error now, or before the answer on the
    /// caller's descriptor.
    void note(const std::string& message);
    /// Tells `reply`: on the caller's descriptor, which is then closed (what follows goes
    /// nowhere), or its message on standard error.
    void tell(const instance::Reply& reply);

private:
    int m_fd = -1;
    std::string m_notes;
};

/// What a caller hears of `outcome`: status 0 and nothing, or the failure's status and message.
instance::Reply replyFor(const Texts& texts, const Outcome& outcome);

} // namespace quillo
